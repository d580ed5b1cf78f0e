// SPDX-License-Identifier: GPL-3.0-or-later
// waveOut, the system's own: a ring of a few short buffers, written by the player's thread,
// which waits on an event the system sets as each buffer has been played.
#include "audio_output.h"

#include "tone_synth.h"

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vizozeda {

namespace {

// Queued at most 160 ms: enough that a busy machine does not run it dry, which costs nothing, as
// the whole sound is ready when it starts and waveOutReset drops the queue at once.
constexpr std::size_t kBufferFrames = kSampleRate / 50; // 20 ms
constexpr std::size_t kBuffers = 8;

class WaveOutput : public AudioOutput
{
public:
    WaveOutput(HWAVEOUT out, HANDLE played)
        : m_out(out)
        , m_played(played)
    {
        for (Buffer &b : m_buffers)
            b.samples.resize(kBufferFrames * kChannels);
    }
    ~WaveOutput() override
    {
        waveOutReset(m_out);
        for (Buffer &b : m_buffers)
            release(b);
        waveOutClose(m_out);
        CloseHandle(m_played);
    }

    bool write(const std::int16_t *samples, std::size_t frames) override
    {
        while (frames > 0) {
            Buffer &b = m_buffers[m_next];
            waitUntilPlayed(b);
            release(b);
            const std::size_t now = std::min(frames, kBufferFrames);
            std::copy(samples, samples + now * kChannels, b.samples.begin());
            b.header = WAVEHDR {};
            b.header.lpData = reinterpret_cast<LPSTR>(b.samples.data());
            b.header.dwBufferLength = DWORD(now * kChannels * sizeof(std::int16_t));
            if (waveOutPrepareHeader(m_out, &b.header, sizeof b.header) != MMSYSERR_NOERROR)
                return false;
            b.prepared = true;
            if (waveOutWrite(m_out, &b.header, sizeof b.header) != MMSYSERR_NOERROR)
                return false;
            m_next = (m_next + 1) % kBuffers;
            samples += now * kChannels;
            frames -= now;
        }
        return true;
    }
    void discard() override
    {
        waveOutReset(m_out); // every queued buffer is marked done at once
        for (Buffer &b : m_buffers)
            release(b);
    }
    void finish() override
    {
        for (Buffer &b : m_buffers)
            waitUntilPlayed(b);
    }

private:
    struct Buffer
    {
        WAVEHDR header {};
        std::vector<std::int16_t> samples;
        bool prepared = false;
    };

    void waitUntilPlayed(const Buffer &b)
    {
        // The event is set once per buffer played; the bound guards against a lost one.
        while (b.prepared && !(b.header.dwFlags & WHDR_DONE))
            WaitForSingleObject(m_played, 20);
    }
    void release(Buffer &b)
    {
        if (b.prepared)
            waveOutUnprepareHeader(m_out, &b.header, sizeof b.header);
        b.prepared = false;
    }

    HWAVEOUT m_out;
    HANDLE m_played;
    std::array<Buffer, kBuffers> m_buffers;
    std::size_t m_next = 0;
};

} // namespace

std::unique_ptr<AudioOutput> openAudioOutput()
{
    WAVEFORMATEX format {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(kChannels * sizeof(std::int16_t));
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HANDLE played = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!played)
        return nullptr;
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(played), 0,
                    CALLBACK_EVENT)
        != MMSYSERR_NOERROR) {
        CloseHandle(played);
        return nullptr;
    }
    return std::make_unique<WaveOutput>(out, played);
}

} // namespace vizozeda
