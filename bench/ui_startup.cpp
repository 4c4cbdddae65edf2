// How long it takes from starting a process to its shown main window: the editor beside a bare
// Qt window of the same size, both on the offscreen platform, in one run. Each iteration starts
// this program again as a child that builds one of the two windows, waits until it is shown and
// ends; the ratio of the two times is the figure to watch.
#include "app/tessarand_dlg.h"
#include "support/test_data.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int showWindow(const std::string& which, const char* programFolder, int argc, char** argv) {
    QApplication app(argc, argv);
    RecordingPrompter prompter;
    std::unique_ptr<QWidget> window;
    if (which == "editor") {
        CTessarandDlg::Options options;
        options.programFolder = programFolder;
        options.prompter = &prompter;
        options.allowAboutOnStart = false;
        window = std::make_unique<CTessarandDlg>(options);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(800, 635);
    }
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? 0 : 1;
}

void startChild(benchmark::State& state, const char* which) {
    testdata::TempDir program;
    std::filesystem::copy(testdata::resourcesDir(), program.path(),
                          std::filesystem::copy_options::recursive);
    const std::string folder = program.path().string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (auto _ : state) {
        const char* args[] = {self.c_str(), "--child", which, folder.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window was never shown");
            return;
        }
    }
}

void BM_StartBareQtWindow(benchmark::State& state) { startChild(state, "bare"); }
void BM_StartEditorWindow(benchmark::State& state) { startChild(state, "editor"); }
BENCHMARK(BM_StartBareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartEditorWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return showWindow(argv[2], argv[3], childArgc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
