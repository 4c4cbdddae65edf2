// How long it takes from starting a process to its shown main window: the editor beside a bare
// Qt window of the same size, both on the same platform (offscreen unless QT_QPA_PLATFORM names
// another), in one run. Each iteration starts this program again as a child that builds one of
// the windows and says so through a pipe once it is shown; the time runs from the start to that
// word, so what the editor does when it closes (writing its settings) is not counted. The ratio
// of the editor's time to the bare window's is the figure to watch. A third window, the bare one
// with a single word on a label, shows what the first text alone costs (font configuration, font
// list, shaping): work that the bare window never does and any window with a caption pays.
#include "app/tessarand_dlg.h"
#include "support/test_data.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The child's end of the pipe on which it reports its shown window.
constexpr int kShownPipe = 3;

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
        if (which == "label")
            new QLabel("Tessarand", window.get());
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    const char shown = 1;
    return write(kShownPipe, &shown, 1) == 1 ? 0 : 1;
}

void startChild(benchmark::State& state, const char* which) {
    testdata::TempDir program;
    std::filesystem::copy(testdata::resourcesDir(), program.path(),
                          std::filesystem::copy_options::recursive);
    const std::string folder = program.path().string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (auto _ : state) {
        int shown[2];
        if (pipe(shown) != 0) {
            state.SkipWithError("cannot make a pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, shown[1], kShownPipe);
        const char* args[] = {self.c_str(), "--child", which, folder.c_str(), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char**>(args), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(shown[1]);
        char word = 0;
        const bool heard = spawned == 0 && read(shown[0], &word, 1) == 1;
        const auto end = std::chrono::steady_clock::now();
        close(shown[0]);
        int status = 0;
        if (spawned == 0)
            waitpid(pid, &status, 0);
        if (!heard || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window was never shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_StartBareQtWindow(benchmark::State& state) {
    startChild(state, "bare");
}
void BM_StartLabelledQtWindow(benchmark::State& state) {
    startChild(state, "label");
}
void BM_StartEditorWindow(benchmark::State& state) {
    startChild(state, "editor");
}
BENCHMARK(BM_StartBareQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StartLabelledQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StartEditorWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb under Xvfb, say).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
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
