// Fraction arithmetic on the sixteenths template: what one cut and one addition cost.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "game/fractions/Fraction.h"
#include "game/fractions/FractionException.h"
#include "game/fractions/FractionHolder.h"
#include "game/fractions/FractionsDB.h"

namespace {

using game::Fraction;
using game::FractionsDB;

game::SharedFractionDataList Sixteenths() {
    return FractionsDB::Instance().getAllowedFractionDataByID("16_denom", false);
}

struct Cut {
    Fraction block;
    double share;
};

// Cuts of every sixteenths value at random positions, keeping those the game accepts.
std::vector<Cut> AcceptedCuts(bool accepted) {
    const auto values = Sixteenths();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share(0.01, 0.99);
    std::vector<Cut> cuts;
    while (cuts.size() < 1024) {
        for (const auto& v : *values) {
            Fraction block(v, values, true);
            const double p = share(random);
            bool ok = true;
            try {
                block.Split(p);
            } catch (const game::FractionException&) {
                ok = false;
            }
            if (ok == accepted) cuts.push_back({block, p});
        }
    }
    return cuts;
}

void BM_Split(benchmark::State& state) {
    const std::vector<Cut> cuts = AcceptedCuts(true);
    std::size_t i = 0;
    for (auto _ : state) {
        const Cut& cut = cuts[i++ & 1023];
        benchmark::DoNotOptimize(cut.block.Split(cut.share));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Split);

// A refused cut ends in a FractionException: the price of saying no.
void BM_SplitRefused(benchmark::State& state) {
    const std::vector<Cut> cuts = AcceptedCuts(false);
    std::size_t i = 0;
    for (auto _ : state) {
        const Cut& cut = cuts[i++ & 1023];
        try {
            benchmark::DoNotOptimize(cut.block.Split(cut.share));
        } catch (const game::FractionException& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitRefused);

// Pairs of sixteenths whose sum stays within the template.
void BM_Add(benchmark::State& state) {
    const bool simplify = state.range(0) != 0;
    const auto values = Sixteenths();
    std::vector<std::pair<Fraction, Fraction>> pairs;
    for (std::size_t a = 1; a < values->size(); ++a) {
        for (std::size_t b = 1; a + b < values->size(); ++b) {
            pairs.emplace_back(Fraction((*values)[a], values, true), Fraction((*values)[b], values, true));
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(x.Add(y, simplify));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Add)->Arg(1)->Arg(0)->ArgName("simplify");

// A block coming to life: template lookup, list copy and the starting value.
void BM_FractionHolder(benchmark::State& state) {
    game::FractionHolderDef def;
    def.num = 3;
    def.den = 16;
    def.fractionTemplateID = game::FractionHolderDef::FractionTemplateID::Denom16;
    def.allowSmallFractionValuesOnSplit = state.range(0) != 0;
    FractionsDB::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(game::FractionHolder(def).GetFraction());
}
BENCHMARK(BM_FractionHolder)->Arg(0)->Arg(1)->ArgName("allowSmall");

// Reading the whole shipped file, once per run in the game.
void BM_LoadTemplates(benchmark::State& state) {
    const std::string xml = eng::Resources::LoadText(FractionsDB::RESOURCE_NAME);
    for (auto _ : state)
        benchmark::DoNotOptimize(FractionsDB::FromXml(xml));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_LoadTemplates);

}  // namespace
