// The help screen's support mail with a project package of 10 and 50 MB: from "yes" on the
// confirmation to the draft handed to the mail client. The package is read, encoded and
// written on the work queue; the main thread only starts the mail and hands the draft, so
// its instructions per mail must not grow with the package (callgrind, collecting
// bench::measuredStep alone). The iteration's time is the user's wait for the composer
// (goal: within 3 s at 50 MB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <string>

#include "GUI/Onboarding/SupportMailFlow.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/MainThreadQueue.h"

namespace support_mail_bench {

using Clock = std::chrono::steady_clock;

// A desktop with a mail client: the draft's arrival is timed, then the draft removed.
class TimingUiServices : public platform::HeadlessUiServices {
public:
    bool canSendMail() override { return true; }
    void composeMail(const std::string& emlPath) override {
        handedAt = Clock::now();
        handed = true;
        draftBytes = QFile(QString::fromStdString(emlPath)).size();
        QFile::remove(QString::fromStdString(emlPath));
    }
    bool handed = false;
    Clock::time_point handedAt;
    qint64 draftBytes = 0;
};

void supportMailWithPackage(benchmark::State& state) {
    const qint64 megabytes = state.range(0);
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Large house.vmra"));
    {
        QFile file(package);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the package could not be written");
            return;
        }
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i) block[i] = char((i * 131 + 7) & 0xFF);
        for (qint64 i = 0; i < megabytes; ++i) file.write(block);
    }

    platform::MainThreadQueue mainQueue;
    toolkit::ThreadWorkQueue work(mainQueue);
    TimingUiServices ui;
    toolkit::ViewController screen;
    int backs = 0;
    onboarding::SupportMailFlow flow(screen, [&backs] { ++backs; });
    flow.setUiServices(&ui);
    flow.setWorkQueue(&work);
    flow.setDraftFolder(folder.filePath(QStringLiteral("Mail")));
    flow.setPackageSource([package] { return package; });

    double waitSeconds = 0;
    qint64 draftBytes = 0;
    for (auto _ : state) {
        ui.handed = false;
        const Clock::time_point start = Clock::now();
        bench::measuredStep([&] { flow.sendSupportMail(); });
        while (!ui.handed) {
            mainQueue.waitForWork(std::chrono::seconds(1));
            bench::measuredStep([&] { mainQueue.pump(); });
        }
        const double seconds = std::chrono::duration<double>(ui.handedAt - start).count();
        state.SetIterationTime(seconds);
        waitSeconds += seconds;
        draftBytes = ui.draftBytes;
    }
    state.counters["to_composer_ms"] = benchmark::Counter(waitSeconds * 1000.0 / double(state.iterations()));
    state.counters["draft_MB"] = benchmark::Counter(double(draftBytes) / double(1 << 20));
    if (backs != int(state.iterations())) state.SkipWithError("a mail did not end back on the tip list");
}

} // namespace support_mail_bench

BENCHMARK(support_mail_bench::supportMailWithPackage)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
