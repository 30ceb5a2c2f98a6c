/*
 * Tests run a CSplitTask on a one-worker CThreadPool, with the audio coming from a scripted fake
 * decoder. CTaskRig::Make writes a filler source file and builds the task with the rig's detector
 * and chunks. Its progress handler copies each TProgressInfo into a TRecord, runs an optional test
 * hook, stores the record under the mutex and wakes Wait once the status record arrives. Each test
 * calls Start, then Wait, and then checks the recorded sequence. Some hooks act on the task from
 * inside the handler, either cancelling it or dropping it.
 */
#include "engine/SplitTask.h"

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDecoder.h"
#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "detection/AudioProcessor.h"
#include "detection/DetectorFactory.h"
#include "engine/ThreadPool.h"

namespace {

// A copy of what the handler got (the file name is valid during the call only).
struct TRecord {
    int type = 0;
    int fileIndex = 0;
    int percent = 0;
    std::wstring fileName;
    // Separates a null file name from an empty one, since fileName is an empty string in both
    // cases.
    bool hasName = false;
    int trackNumber = 0;
    int status = 0;
};

// Collects the records of one task run on a one-worker pool and waits for
// the final status.
class CTaskRig {
public:
    CTaskRig()
    {
        SetLogEcho(false);
        TDetectorSettings settings;
        settings.trackLengthSeconds = 60;
        detector = CreateDetector(settings).fsm;
    }

    std::wstring Source(const CFakeScript& script)
    {
        const auto path = dir.Path() / "source.mp3";
        // Only the length of the file comes from the script; the frames come from the fake decoder
        // factory installed below.
        std::ofstream(path, std::ios::binary) << std::string(FakeSourceSize(script, false), 'S');
        return WideFromPath(path);
    }

    std::shared_ptr<CSplitTask> Make(const CFakeScript& script, int fileIndex,
                                     std::function<void(const TRecord&)> also = {})
    {
        // Both strings are kept as members because the task gets their c_str() pointers, so they
        // must live as long as the task.
        source = Source(script);
        // The trailing slash lets track names join on directly, as in destination + L"Track
        // 005.mp3" in the first test.
        destination = WideFromPath(dir.Path()) + L"/";
        // fileIndex comes back in every record, and 5 is the first track number: the first test
        // expects tracks 5, 6 and 7, then a final trackNumber of 8.
        auto task = std::make_shared<CSplitTask>(
            detector, chunks, true, fileIndex, source.c_str(), destination.c_str(), L"Track", 5, 0, TId3TagOptions{},
            [this, also](TProgressInfo info) {
                // The name is copied here because the pointer is valid only during this call.
                TRecord r{info.type, info.fileIndex, info.percent,
                          info.fileName != nullptr ? std::wstring(info.fileName) : std::wstring(),
                          info.fileName != nullptr, info.trackNumber, info.status};
                // The hook runs before the mutex is taken and before the record is stored, so it
                // may cancel or reset the task.
                if (also) {
                    also(r);
                }
                std::lock_guard lock(mutex);
                records.push_back(r);
                // done is set under the same lock as the push, so Wait returns only once the
                // status record is in records.
                if (r.type == EInfoStatus) {
                    done = true;
                    finished.notify_all();
                }
            },
            0);
        task->SetDecoderFactory(FakeDecoderFactory(script, false));
        return task;
    }

    void Wait()
    {
        std::unique_lock lock(mutex);
        // The predicate also covers a status that arrived before Wait was called, and spurious
        // wakeups.
        finished.wait(lock, [this] { return done; });
    }

    // Public so a test can swap in another detector before Make, which passes this pointer to the
    // task.
    std::shared_ptr<ISplitPointDetectorFsm> detector;
    AudioChunks chunks;
    std::vector<TRecord> records;
    std::wstring source;
    std::wstring destination;
    CTempDir dir;

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

} // namespace

TEST(SplitTaskTest, ReportsProgressTracksAndOneFinalStatus)
{
    CTaskRig rig;
    CThreadPool pool(1);
    auto task = rig.Make(CFakeScript().Audio(150'000, kLoud), 2);
    ASSERT_TRUE(task->Start(pool));
    // A second Start on a task that has already started is refused.
    EXPECT_FALSE(task->Start(pool));
    rig.Wait();

    ASSERT_FALSE(rig.records.empty());
    const TRecord& last = rig.records.back();
    EXPECT_EQ(last.type, EInfoStatus);
    EXPECT_EQ(last.fileIndex, 2);
    EXPECT_EQ(last.percent, 100);
    EXPECT_EQ(last.trackNumber, 8);  // tracks 5, 6 and 7 were written
    EXPECT_EQ(last.status, ETaskOk);
    EXPECT_FALSE(last.hasName);

    std::vector<std::wstring> written;
    int progress = 0;
    // Every record but the last one is checked; those are only progress and written-file records.
    for (std::size_t i = 0; i + 1 < rig.records.size(); ++i) {
        const TRecord& r = rig.records[i];
        EXPECT_NE(r.type, EInfoStatus);
        EXPECT_EQ(r.fileIndex, 2);
        if (r.type == EInfoFileWritten) {
            EXPECT_EQ(r.percent, 0);
            EXPECT_EQ(r.trackNumber, 0);
            EXPECT_EQ(r.status, 0);
            written.push_back(r.fileName);
        } else {
            EXPECT_EQ(r.type, EInfoProgress);
            EXPECT_FALSE(r.hasName);
            // Progress never goes down across the run.
            EXPECT_GE(r.percent, progress);
            progress = r.percent;
        }
    }
    EXPECT_EQ(written, (std::vector<std::wstring>{rig.destination + L"Track 005.mp3", rig.destination + L"Track 006.mp3",
                                                  rig.destination + L"Track 007.mp3"}));
}

TEST(SplitTaskTest, MapsTheSplitterCodesToTaskStatuses)
{
    // Answers 0 ("not in this state") to every frame: out of protocol.
    class CBrokenDetector : public CAudioProcessor {
    public:
        int ProcessFrameIgnoringSignal(std::uint32_t, std::uint32_t&) override { return 0; }
    };
    struct TCase {
        const char* name;
        CFakeScript script;
        bool brokenDetector;
        int status;
    };
    // Three cases take a decoder result to a task status, and one takes a detector that breaks
    // protocol to an engine error.
    const std::vector<TCase> cases = {
        {"read error", CFakeScript().Audio(1'000, kLoud).Result(EDecodeReadError), false, ETaskReadError},
        {"corrupt input", CFakeScript().Result(EDecodeNoSync), false, ETaskCorruptInput},
        {"decoder error", CFakeScript().Result(EDecodeCodecError), false, ETaskDecoderError},
        {"engine error", CFakeScript().Audio(1'000, kLoud), true, ETaskEngineError},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTaskRig rig;
        if (c.brokenDetector) {
            // This must happen before Make, which hands rig.detector to the task.
            rig.detector = std::make_shared<CBrokenDetector>();
        }
        CThreadPool pool(1);
        auto task = rig.Make(c.script, 0);
        ASSERT_TRUE(task->Start(pool));
        rig.Wait();
        EXPECT_EQ(rig.records.back().type, EInfoStatus);
        EXPECT_EQ(rig.records.back().status, c.status);
    }
}

TEST(SplitTaskTest, MayBeDestroyedFromItsFinalStatus)
{
    CTaskRig rig;
    CThreadPool pool(1);
    // Declared before Make so the hook can capture it by reference and drop the last reference.
    std::shared_ptr<CSplitTask> task;
    // The receiver drops the last reference inside the call; the worker
    // must touch neither the task nor its splitter afterwards (the address
    // sanitizer build checks it).
    task = rig.Make(CFakeScript().Audio(70'000, kLoud), 0, [&task](const TRecord& r) {
        if (r.type == EInfoStatus) {
            task.reset();
        }
    });
    ASSERT_TRUE(task->Start(pool));
    rig.Wait();
    EXPECT_EQ(rig.records.back().status, ETaskOk);
}

TEST(SplitTaskTest, CancelEndsTheFileAtTheNextFrame)
{
    CTaskRig rig;
    CThreadPool pool(1);
    std::shared_ptr<CSplitTask> task;
    task = rig.Make(CFakeScript().Audio(150'000, kLoud), 0, [&task](const TRecord& r) {
        if (r.type == EInfoFileWritten) {
            task->Cancel();  // from the handler, as a front end may on any thread
        }
    });
    ASSERT_TRUE(task->Start(pool));
    rig.Wait();
    EXPECT_EQ(rig.records.back().status, ETaskCancelled);
    int tracks = 0;
    for (const TRecord& r : rig.records) {
        tracks += r.type == EInfoFileWritten ? 1 : 0;
    }
    // Cancelling after the first file stops the run before a second file is written.
    EXPECT_EQ(tracks, 1);
}
