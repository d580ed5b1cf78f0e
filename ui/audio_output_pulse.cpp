// SPDX-License-Identifier: GPL-3.0-or-later
// PulseAudio's simple API: a blocking stream, which the player's own thread writes.
#include "audio_output.h"

#include "tone_synth.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace vizozeda {

namespace {

// The queue the server keeps ahead: long enough that a busy machine does not run it dry, which
// costs nothing, as the whole sound is ready when it starts and a stop drops the queue at once.
constexpr int kQueueMilliseconds = 100;
// Played as soon as this much has come, not once the queue is full: a step's tone is shorter.
constexpr int kStartMilliseconds = 10;

class PulseOutput : public AudioOutput
{
public:
    explicit PulseOutput(pa_simple *stream)
        : m_stream(stream)
    {
    }
    ~PulseOutput() override { pa_simple_free(m_stream); }

    bool write(const std::int16_t *samples, std::size_t frames) override
    {
        int error = 0;
        return pa_simple_write(m_stream, samples, frames * kChannels * sizeof(std::int16_t), &error)
               >= 0;
    }
    void discard() override
    {
        int error = 0;
        pa_simple_flush(m_stream, &error);
    }
    void finish() override
    {
        int error = 0;
        pa_simple_drain(m_stream, &error);
    }

private:
    pa_simple *m_stream;
};

} // namespace

std::unique_ptr<AudioOutput> openAudioOutput()
{
    const pa_sample_spec format { PA_SAMPLE_S16LE, kSampleRate, kChannels };
    const auto bytes = [](int milliseconds) {
        return static_cast<std::uint32_t>(kSampleRate * milliseconds / 1000 * kChannels
                                          * sizeof(std::int16_t));
    };
    pa_buffer_attr queue;
    queue.maxlength = static_cast<std::uint32_t>(-1);
    queue.tlength = bytes(kQueueMilliseconds);
    queue.prebuf = bytes(kStartMilliseconds);
    queue.minreq = static_cast<std::uint32_t>(-1);
    queue.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Vizozeda", PA_STREAM_PLAYBACK, nullptr, "График",
                                      &format, nullptr, &queue, &error);
    if (!stream)
        return nullptr;
    return std::make_unique<PulseOutput>(stream);
}

} // namespace vizozeda
