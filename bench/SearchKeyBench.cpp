// One keystroke of the community tag filter: the search key of each of 1,000 tag names
// (as the filter folds the whole list again for every key the user types), plus the
// typed text's key and the prefix comparison that keeps the matching tags. The names mix
// accented, capital and full-width forms, 6 to 30 characters long. "us_per_keystroke"
// quotes one pass over the list.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "GUI/AppShell/SharedOperations.h"

namespace search_key_bench {

namespace {

constexpr int kTags = 1000;

QStringList tagNames() {
    const QStringList stems = {QStringLiteral("Étagère"),        QStringLiteral("chaise longue"),
                               QStringLiteral("CUISINE"),        QStringLiteral("salle de bain"),
                               QStringLiteral("ｍｏｄｅｒｎｅ"), QStringLiteral("Scandinave"),
                               QStringLiteral("Äußere Tür"),     QStringLiteral("bureau d'angle")};
    QStringList names;
    names.reserve(kTags);
    for (int i = 0; i < kTags; ++i)
        names.append(stems[i % stems.size()] + QLatin1Char(' ') + QString::number(i * 7919 % 100000));
    return names;
}

void BM_TagFilterKeystroke(benchmark::State& state) {
    const QStringList names = tagNames();
    const QString typed = QStringLiteral("eta");
    int kept = 0;
    for (auto _ : state) {
        const QString key = shell::searchKey(typed);
        kept = 0;
        for (const QString& name : names)
            if (shell::searchKey(name).startsWith(key)) ++kept;
        benchmark::DoNotOptimize(kept);
    }
    state.counters["s_per_keystroke"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tags_kept"] = kept;
}
BENCHMARK(BM_TagFilterKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace search_key_bench
