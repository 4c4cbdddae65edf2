/*
 * Exercises CProgressDlg::runJob, which runs a job with a JobContext and returns the job's result,
 * together with the dialog's own widgets. The tests check that progress reports reach the title,
 * counter and bar, and that Cancel makes runJob return Failure only after the job has stopped.
 * They also check that a question asked from the job's thread is shown and answered on the
 * interface thread, and that the dialog has a fixed look.
 */
#include "common/progress_dialog.h"
#include "common/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <QCoreApplication>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(ProgressDialog, JobReportsAndEndsTheDialogWithItsResult) {
    CProgressDlg dialog;
    RecordingPrompter prompter;
    // Each of the three results must come back unchanged from runJob, and the dialog must be
    // hidden after every run.
    for (JobResult expected : {JobResult::Success, JobResult::Failure, JobResult::NothingDone}) {
        JobResult result = dialog.runJob(
            [expected](JobContext& job) {
                job.title("Saving Maps...");
                job.range(10);
                job.count(10, 10);
                job.position(10);
                return expected;
            },
            prompter);
        EXPECT_EQ(result, expected);
        // Pending events are processed before the labels and bar are read, so any queued updates
        // have been applied.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.titleText(), "Saving Maps...");
        EXPECT_EQ(dialog.countText(), "10/10");
        EXPECT_EQ(dialog.bar()->maximum(), 10);
        EXPECT_EQ(dialog.bar()->value(), 10);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ProgressDialog, CancelEndsWithTwoAtOnceAndTheJobStopsBeforeReturning) {
    CProgressDlg dialog;
    RecordingPrompter prompter;
    // The counters are atomic because the job and the queued click run on different threads.
    std::atomic<int> items{0};
    std::atomic<bool> jobStillRunning{false};
    JobResult result = dialog.runJob(
        [&](JobContext& job) {
            jobStillRunning = true;
            for (int i = 0; i < 100000; ++i) {
                if (job.cancelled())
                    break;
                // The user presses Cancel while the job is in the middle of its work.
                if (++items == 3)
                    QMetaObject::invokeMethod(
                        &dialog, [&] { dialog.cancelButton()->click(); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            jobStillRunning = false;
            return JobResult::Success;
        },
        prompter);
    // The job's own Success is replaced by Failure once it is cancelled. A count of at least 3 but
    // below 100000 shows that it stopped early.
    EXPECT_EQ(result, JobResult::Failure);
    EXPECT_FALSE(jobStillRunning); // joined before runJob returned
    EXPECT_GE(items.load(), 3);
    EXPECT_LT(items.load(), 100000);
}

TEST(ProgressDialog, QuestionsFromTheWorkerAreAnsweredOnTheInterfaceThread) {
    CProgressDlg dialog;
    QtPrompter prompter;
    QThread* askingThread = nullptr;
    QThread* boxThread = nullptr;
    QString boxText;
    // Answers the box as a user would, from the interface thread's event loop.
    QTimer answerer;
    // Every 5 ms the timer looks for a visible message box, records its thread and text, and
    // clicks No.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            boxThread = box->thread();
            boxText = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answerer.start(5);
    JobResult result = dialog.runJob(
        [&](JobContext& job) {
            askingThread = QThread::currentThread();
            // The No clicked on the box comes back to the job as false, which turns into Failure.
            bool yes = job.prompter().askYesNo("Tessarand", "Go on?");
            return yes ? JobResult::Success : JobResult::Failure;
        },
        prompter);
    EXPECT_EQ(result, JobResult::Failure) << "the No clicked on the box reached the worker";
    EXPECT_EQ(boxText, "Go on?");
    // The question came from a thread other than the application's, while the box lived on the
    // application's thread.
    EXPECT_NE(askingThread, qApp->thread());
    EXPECT_EQ(boxThread, qApp->thread());
}

TEST(ProgressDialog, BarIsPureGreen) {
    CProgressDlg dialog;
    // The bar's stylesheet must name pure green as rgb(0, 255, 0).
    EXPECT_NE(dialog.bar()->styleSheet().indexOf("rgb(0, 255, 0)"), -1);
    EXPECT_EQ(dialog.windowTitle(), "Progress");
    EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
}
