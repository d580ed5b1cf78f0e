// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's own sound output, for 16-bit stereo at kSampleRate: PulseAudio's simple API on
// Linux (which PipeWire serves as well, through pipewire-pulse), waveOut on Windows, which is
// part of the system and adds nothing to the program's folder. Used from one thread.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vizozeda {

class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Queues interleaved samples, waiting while the queue is full (at most the time a slice
    // takes to play); false where the output has failed.
    virtual bool write(const std::int16_t *samples, std::size_t frames) = 0;
    // Drops what is queued and not heard yet.
    virtual void discard() = 0;
    // Waits until everything queued has been heard.
    virtual void finish() = 0;
};

// The platform's output, opened; null where there is none (no sound server or device, or a
// build without one).
std::unique_ptr<AudioOutput> openAudioOutput();

} // namespace vizozeda
