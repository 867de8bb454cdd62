// The profile editor's country list: building it from ICU's regions (each named in the
// device language, with its flag) and sorting it by the current locale's collation, as the
// country screen does when it opens; and one keystroke's selection pass over the sorted
// names, each matching row selected in turn in the picker's list, as the field runs it
// each time the text changes. The keystroke is the figure
// that a user waits on: its goal is well under a 16 ms frame. Runs on Qt's offscreen
// platform, linked with the account views.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <memory>

#include "GUI/Account/EditProfileViewController.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace country_list_bench {

using account::EditProfileViewController;

void BM_CountryListBuildAndSort(benchmark::State& state) {
    const QString language = state.range(0) == 0 ? QStringLiteral("en") : QStringLiteral("de");
    size_t count = 0;
    for (auto _ : state) {
        bench::measuredStep([&] {
            const auto countries = EditProfileViewController::loadCountries(language);
            count = countries.size();
            benchmark::DoNotOptimize(countries.data());
        });
    }
    state.counters["countries"] = static_cast<double>(count);
}
BENCHMARK(BM_CountryListBuildAndSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CountryKeystrokeSelection(benchmark::State& state) {
    QStringList names;
    QStringList titles;
    for (const auto& country : EditProfileViewController::loadCountries(QStringLiteral("en"))) {
        names << country.name;
        titles << country.flag + QLatin1Char(' ') + country.name;
    }
    // The list under the field, which each matching row is selected in, in turn.
    const std::unique_ptr<toolkit::PickerPopover> picker(
        toolkit::PickerPopover::makeList(titles, 0, QStringLiteral("Done")));
    picker->resize(280, 400);
    // The text after each key of a typical search, in turn.
    const QStringList typed{"F", "Fr", "Fra", "Fran", "S", "Sw", "Swi", "U", "Un", "Uni"};
    int next = 0;
    for (auto _ : state) {
        bench::measuredStep([&] {
            for (int row : EditProfileViewController::matchingRows(names, typed[next]))
                picker->setSelectedRow(row);
        });
        next = (next + 1) % typed.size();
    }
    state.counters["rows"] = static_cast<double>(names.size());
}
BENCHMARK(BM_CountryKeystrokeSelection)->Unit(benchmark::kMicrosecond);

} // namespace country_list_bench

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
