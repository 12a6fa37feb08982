#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ExceptionGuard.h"
#include "engine/core/Log.h"

namespace {

using eng::Log;
using eng::LogCapture;
using eng::LogLine;
using eng::LogSeverity;

// Subscribes for the life of the test; each test's subscribers go with it.
class Subscription {
  public:
    explicit Subscription(Log::Subscriber subscriber) : id_(Log::Subscribe(std::move(subscriber))) {}
    ~Subscription() { Log::Unsubscribe(id_); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    int id() const { return id_; }

  private:
    int id_;
};

TEST(LogTest, AThrowingSubscriberNeverEscapesAndTheOthersAreStillTold) {
    LogCapture before;
    int calls = 0;
    const Subscription throwing([&](const LogLine&) {
        ++calls;
        throw std::runtime_error("subscriber broke");
    });
    const Subscription throwingOther([](const LogLine&) { throw 42; });
    LogCapture after;

    testing::internal::CaptureStderr();
    // Exception lines are written from catch blocks inside noexcept guards: an escape here
    // would end the test program.
    eng::Guarded([] { throw std::logic_error("the game's own error"); }, "test");
    Log::Debug("second");
    Log::Warning("third");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(calls, 3);  // still subscribed after throwing
    for (const LogCapture* capture : {&before, &after}) {
        ASSERT_EQ(capture->lines().size(), 3u);
        EXPECT_EQ(capture->Count(LogSeverity::Exception, "std::logic_error: the game's own error"), 1);
        EXPECT_TRUE(capture->Contains("second"));
        EXPECT_TRUE(capture->Contains("third"));
    }
    // Reported once per subscriber, on standard error only (never as a log line).
    const auto occurrences = [&](const std::string& text) {
        int n = 0;
        for (auto at = err.find(text); at != std::string::npos; at = err.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(occurrences("log subscriber " + std::to_string(throwing.id()) + " threw"), 1);
    EXPECT_EQ(occurrences("subscriber broke"), 1);
    EXPECT_EQ(occurrences("log subscriber " + std::to_string(throwingOther.id()) + " threw"), 1);
    EXPECT_FALSE(after.Contains("threw"));
}

TEST(LogTest, LinesLoggedByASubscriberAreDeliveredInPlaceAndTheRecursionEnds) {
    std::vector<std::string> order;
    // Logs about every line it is told, its own included: endless without a bound.
    const Subscription chatty([&](const LogLine& line) {
        order.push_back("chatty:" + line.message);
        Log::Debug("re:" + line.message);
    });
    const Subscription quiet([&](const LogLine& line) { order.push_back("quiet:" + line.message); });

    testing::internal::CaptureStderr();
    Log::Debug("a");
    Log::Debug("b");
    const std::string err = testing::internal::GetCapturedStderr();

    // Each nested line reaches every subscriber before the outer line reaches the next one;
    // lines nested deeper than kMaxNestedDepth are echoed but told to no one.
    static_assert(Log::kMaxNestedDepth == 3);
    const std::vector<std::string> expectedForA = {
        "chatty:a",         "chatty:re:a",   "chatty:re:re:a", "chatty:re:re:re:a",
        "quiet:re:re:re:a", "quiet:re:re:a", "quiet:re:a",     "quiet:a",
    };
    ASSERT_EQ(order.size(), 2 * expectedForA.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 8), expectedForA);
    EXPECT_EQ(order[8], "chatty:b");
    EXPECT_NE(err.find("[debug] re:re:re:re:a"), std::string::npos);  // echoed all the same
    EXPECT_EQ(err.find("nest deeper"), err.rfind("nest deeper"));     // said once per run at most
}

TEST(LogTest, ASubscriberUnsubscribedDuringALineIsNotToldIt) {
    std::vector<std::string> told;
    int laterId = 0;
    int selfId = 0;
    const Subscription remover([&](const LogLine& line) {
        if (line.message == "drop it") Log::Unsubscribe(laterId);
    });
    // A subscriber removing itself while it runs (a component destroyed by the line it
    // reacts to) is not destroyed under itself: it finishes, and is told nothing more.
    selfId = Log::Subscribe([&](const LogLine& line) {
        told.push_back(line.message);
        Log::Unsubscribe(selfId);
        told.push_back("still here");
    });
    laterId = Log::Subscribe([&](const LogLine& line) { told.push_back("later:" + line.message); });
    Log::Debug("drop it");
    Log::Debug("after");
    EXPECT_EQ(told, (std::vector<std::string>{"drop it", "still here"}));
}

}  // namespace
