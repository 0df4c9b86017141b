// What building an object through the injection container costs: a class whose constructor takes five
// dependencies, each bound as a single (so the cost is the five look-ups, the construction and the
// bookkeeping around them, not the making of the dependencies).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/di/DiContainer.h"

namespace {

using engine::di::DiContainer;

struct IAudio {
    virtual ~IAudio() = default;
};
struct IDatabase {
    virtual ~IDatabase() = default;
};
struct INavigator {
    virtual ~INavigator() = default;
};
struct IAnalytics {
    virtual ~IAnalytics() = default;
};
struct ISettings {
    virtual ~ISettings() = default;
};
struct Audio : IAudio {};
struct Database : IDatabase {};
struct Navigator : INavigator {};
struct Analytics : IAnalytics {};
struct Settings : ISettings {};

struct Controller {
    using Deps = engine::Deps<IAudio*, IDatabase*, INavigator*, IAnalytics*, ISettings*>;
    Controller(IAudio* a, IDatabase* d, INavigator* n, IAnalytics* an, ISettings* s)
        : audio(a), database(d), navigator(n), analytics(an), settings(s) {}
    IAudio* audio;
    IDatabase* database;
    INavigator* navigator;
    IAnalytics* analytics;
    ISettings* settings;
};

void BindFive(DiContainer& c) {
    c.Bind<IAudio>().To<Audio>().AsSingle();
    c.Bind<IDatabase>().To<Database>().AsSingle();
    c.Bind<INavigator>().To<Navigator>().AsSingle();
    c.Bind<IAnalytics>().To<Analytics>().AsSingle();
    c.Bind<ISettings>().To<Settings>().AsSingle();
    // Made once up front: the loop measures resolving them, not making them.
    c.Resolve<IAudio>();
    c.Resolve<IDatabase>();
    c.Resolve<INavigator>();
    c.Resolve<IAnalytics>();
    c.Resolve<ISettings>();
}

// Instantiate<Controller>(): five resolutions, a new Controller, freed by the loop.
void BM_InstantiateWithFiveSingleDeps(benchmark::State& state) {
    DiContainer c;
    BindFive(c);
    for (auto _ : state) {
        std::unique_ptr<Controller> made = c.Instantiate<Controller>();
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_InstantiateWithFiveSingleDeps);

// The same from a scene container whose bindings all live in its parent (the project container).
void BM_InstantiateWithFiveDepsFromTheParent(benchmark::State& state) {
    DiContainer project;
    BindFive(project);
    DiContainer scene(&project);
    for (auto _ : state) {
        std::unique_ptr<Controller> made = scene.Instantiate<Controller>();
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_InstantiateWithFiveDepsFromTheParent);

// One look-up of a single that already exists.
void BM_ResolveSingle(benchmark::State& state) {
    DiContainer c;
    BindFive(c);
    for (auto _ : state) benchmark::DoNotOptimize(c.Resolve<IDatabase>());
}
BENCHMARK(BM_ResolveSingle);

}  // namespace
