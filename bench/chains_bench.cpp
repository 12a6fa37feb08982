// A 1 kg box hanging 10 units below a static beam by a chain of N links (N = 10 and 50),
// stepped 600 times at 1/60 s: through our chain (AutoChainSpringJointBehaviour built on
// the engine's Rigidbody2D and SpringJoint2D) and through bare Box2D bodies and
// b2DistanceJoints with b2LinearStiffness, built the same way and in the same order. Both
// end in the same poses (checked before timing, to 1e-4), so the ratio of the Step times is
// the wrapper's own cost; the target is ours <= 1.15 x raw. Also: a whole runtime frame with
// the chain's line updates, and the cost of building a chain (Init; target <= 2 ms at 50).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "game/blocks/AutoChainSpringJointBehaviour.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 600;
constexpr float kLength = 10.0f;  // between the anchors, world units
constexpr float kFrequency = 10.0f;
constexpr float kDampingRatio = 1.0f;
constexpr float kBaseMass = 0.1256f;
constexpr float kLinkAngularDrag = 0.05f;  // as the link template has it
const b2Vec2 kBeamAt(0.0f, 0.0f);
const b2Vec2 kBeamAnchor(0.0f, -0.25f);  // in the beam's frame
const b2Vec2 kBoxAnchor(0.0f, 0.5f);     // in the box's frame
const b2Vec2 kBoxAt(0.0f, -0.25f - kLength - 0.5f);

// Segments per unit that give exactly links + 1 segments over kLength.
float PerUnit(int links) {
    return (static_cast<float>(links) + 0.5f) / kLength;
}

struct OurChain {
    eng::Runtime runtime;
    eng::Physics2D* physics = nullptr;
    eng::GameObject* beam = nullptr;
    eng::GameObject* box = nullptr;
    game::AutoChainSpringJointBehaviour* chain = nullptr;

    // The anchors and the chain object; the chain itself is built by Build().
    explicit OurChain(int links) {
        runtime.UseVirtualClock();
        physics = &eng::Physics2D::Of(runtime);
        beam = eng::GameObject::Create("Beam");
        beam->transform().localPosition = {kBeamAt.x, kBeamAt.y, 0.0f};
        beam->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        beam->AddComponent<eng::BoxCollider2D>()->SetSize({2.0f, 0.5f});
        box = eng::GameObject::Create("Box");
        box->transform().localPosition = {kBoxAt.x, kBoxAt.y, 0.0f};
        box->AddComponent<eng::Rigidbody2D>();
        box->AddComponent<eng::BoxCollider2D>();
        eng::GameObject* go = eng::GameObject::Create("Chain");
        chain = go->AddComponent<game::AutoChainSpringJointBehaviour>();
        chain->firstAnchorObject = beam;
        chain->secondAnchorObject = box;
        chain->firstAnchorPos = {kBeamAnchor.x, kBeamAnchor.y};
        chain->secondAnchorPos = {kBoxAnchor.x, kBoxAnchor.y};
        chain->chainLinkPrefab = {"blocks/ChainLink"};
        chain->chainLinkMaterial = eng::Material::Load("materials/blocks/Chain");
        chain->chainLinksPerUnits = PerUnit(links);
    }
    void Build() { chain->Init(); }
    void Step() {
        physics->FixedStep(kStep);
        physics->DispatchContacts();
    }
    std::vector<b2Vec2> Poses() const {
        std::vector<b2Vec2> out;
        for (const auto& link : chain->chainLinks) {
            const eng::Vector2 p = link->GetComponent<eng::Rigidbody2D>()->position();
            out.emplace_back(p.x, p.y);
        }
        const eng::Vector2 p = box->GetComponent<eng::Rigidbody2D>()->position();
        out.emplace_back(p.x, p.y);
        return out;
    }
};

// The same bodies and joints in bare Box2D, made in the order our wrapper makes them: the
// engine's ground body, the beam, the box, the links; then the links' joints and the first
// joint last (the wrapper makes each joint again once it is connected, in that order).
struct RawChain {
    b2World world{b2Vec2(0.0f, eng::Physics2D::GRAVITY)};
    std::vector<b2Body*> links;
    b2Body* box = nullptr;
    std::vector<b2DistanceJoint*> joints;

    explicit RawChain(int links_) {
        b2BodyDef groundDef;
        world.CreateBody(&groundDef);
        b2BodyDef beamDef;
        beamDef.position = kBeamAt;
        b2Body* beam = world.CreateBody(&beamDef);
        b2PolygonShape beamShape;
        beamShape.SetAsBox(1.0f, 0.25f);
        beam->CreateFixture(&beamShape, 1.0f);

        b2BodyDef boxDef;
        boxDef.type = b2_dynamicBody;
        boxDef.position = kBoxAt;
        boxDef.angularDamping = 0.05f;
        box = world.CreateBody(&boxDef);
        const b2Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        b2PolygonShape boxShape;
        boxShape.Set(corners, 4);
        b2FixtureDef boxFixture;
        boxFixture.shape = &boxShape;
        boxFixture.density = 1.0f;
        boxFixture.friction = 0.4f;
        box->CreateFixture(&boxFixture);

        const b2Vec2 p1 = kBeamAt + kBeamAnchor;
        const b2Vec2 p2 = kBoxAt + kBoxAnchor;
        const b2Vec2 d = p2 - p1;
        const int segments = links_ + 1;
        const float rest = d.Length() / static_cast<float>(segments);
        const float angle = std::atan2(d.y, d.x);
        for (int i = 0; i < links_; ++i) {
            const float t = static_cast<float>(i + 1) / static_cast<float>(segments);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p1 + t * d;
            def.angle = angle;
            def.angularDamping = kLinkAngularDrag;
            b2Body* link = world.CreateBody(&def);
            b2MassData md;
            md.mass = kBaseMass * static_cast<float>(i + 2) / 2.0f;
            md.center.SetZero();
            md.I = 0.0f;
            link->SetMassData(&md);
            links.push_back(link);
        }
        auto spring = [&](b2Body* a, b2Vec2 anchorA, b2Body* b, b2Vec2 anchorB) {
            b2DistanceJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = anchorA;
            def.localAnchorB = anchorB;
            def.length = rest;
            def.minLength = 0.0f;
            def.maxLength = FLT_MAX;
            joints.push_back(static_cast<b2DistanceJoint*>(world.CreateJoint(&def)));
        };
        for (int i = 0; i < links_; ++i) {
            const bool last = i + 1 == links_;
            spring(links[i], b2Vec2_zero, last ? box : links[i + 1], last ? kBoxAnchor : b2Vec2_zero);
        }
        spring(beam, kBeamAnchor, links_ > 0 ? links[0] : box, links_ > 0 ? b2Vec2_zero : kBoxAnchor);
    }
    void Step() {
        // The spring's stiffness follows the bodies' masses before each step, as ours does.
        for (b2DistanceJoint* j : joints) {
            float stiffness = 0.0f;
            float damping = 0.0f;
            b2LinearStiffness(stiffness, damping, kFrequency, kDampingRatio, j->GetBodyA(), j->GetBodyB());
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
        }
        world.Step(kStep, eng::Physics2D::VELOCITY_ITERATIONS, eng::Physics2D::POSITION_ITERATIONS);
    }
    std::vector<b2Vec2> Poses() const {
        std::vector<b2Vec2> out;
        for (b2Body* link : links)
            out.push_back(link->GetPosition());
        out.push_back(box->GetPosition());
        return out;
    }
};

// Largest distance between the two simulations' bodies after all the steps; also how many
// bodies are still awake in each at the end.
float PoseGap(int links, int& oursAwake, int& rawAwake) {
    OurChain ours(links);
    ours.Build();
    RawChain raw(links);
    for (int i = 0; i < kSteps; ++i) {
        ours.Step();
        raw.Step();
    }
    oursAwake = 0;
    rawAwake = 0;
    for (const b2Body* b = ours.physics->world().GetBodyList(); b; b = b->GetNext())
        oursAwake += b->IsAwake() && b->GetType() == b2_dynamicBody ? 1 : 0;
    for (const b2Body* b = raw.world.GetBodyList(); b; b = b->GetNext())
        rawAwake += b->IsAwake() && b->GetType() == b2_dynamicBody ? 1 : 0;
    const std::vector<b2Vec2> a = ours.Poses();
    const std::vector<b2Vec2> b = raw.Poses();
    if (a.size() != b.size()) return INFINITY;
    float gap = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        gap = std::max(gap, (a[i] - b[i]).Length());
    return gap;
}

bool SamePoses(benchmark::State& state) {
    int oursAwake = 0;
    int rawAwake = 0;
    const float gap = PoseGap(static_cast<int>(state.range(0)), oursAwake, rawAwake);
    state.counters["poseGap"] = gap;
    state.counters["awakeOurs"] = oursAwake;
    state.counters["awakeRaw"] = rawAwake;
    if (!(gap <= 1e-4f)) {
        state.SkipWithError(("the two chains end " + std::to_string(gap) + " units apart").c_str());
        return false;
    }
    return true;
}

void BM_Chain_Ours_Step(benchmark::State& state) {
    eng::Log::SetEcho(false);
    if (!SamePoses(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<OurChain>(static_cast<int>(state.range(0)));
        w->Build();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            w->Step();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_Chain_Raw_Step(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<RawChain>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            w->Step();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// One whole frame of the runtime with the chain swinging: a fixed step, every component's
// update and the lines following their joints.
void BM_Chain_OursFullFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    OurChain w(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i)
        w.runtime.RunFrame();  // builds the chain on the first frame, then lets it swing
    if (w.chain->chainLinks.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the chain was not built");
        return;
    }
    // Kept swinging: a sideways push on the box every second, so the frame pays for moving
    // links and lines rather than for a chain asleep.
    eng::Rigidbody2D* box = w.box->GetComponent<eng::Rigidbody2D>();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) box->SetVelocity({frame % 120 == 1 ? 3.0f : -3.0f, 0.0f});
        w.runtime.RunFrame();
    }
}

// Building the chain: links from the template, joints, lines and spies.
void BM_Chain_Init(benchmark::State& state) {
    eng::Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<OurChain>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        w->Build();
        state.PauseTiming();
        if (w->chain->chainLinks.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the chain was not built");
            return;
        }
        w.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_Chain_Ours_Step)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_Raw_Step)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_OursFullFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chain_Init)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
