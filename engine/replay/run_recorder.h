#pragma once
// Records a run as it is played: the scene it starts in, the input that arrives in every frame,
// the screen size, the application's pauses, the clock seeds fresh generators take, the dates the
// game reads and every scene load (each followed by the seed, the game's version and the carried
// files of run_files.h, with the screen again at the next frame), with a state digest every
// `checkEvery` frames. The lines (in the --input format,
// run_script.h) go to sinks: the --record file and the black box.
//
// Create the recorder before the first scene loads, so that the recording begins with it.
// One recorder at a time: it takes the input's arrival listener, the clock seed listener and the
// date listener.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // One line of the recording.
    virtual void Line(const std::string& line) = 0;
    // A line a replay can begin at: the first scene, or a later scene load with the clock and
    // generators as they stood.
    virtual void Start(const std::string& line) { Line(line); }
    // Frame `frame` begins / has ended.
    virtual void FrameBegins(uint64_t) {}
    virtual void FrameEnded(uint64_t) {}
};

class RunRecorder {
public:
    explicit RunRecorder(World& world, uint64_t checkEvery = 60);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The sink must outlive the recorder or be removed first.
    void AddSink(RecordingSink* sink);
    void RemoveSink(RecordingSink* sink);

private:
    struct Hooks;
    std::shared_ptr<Hooks> hooks_;
};

}  // namespace engine
