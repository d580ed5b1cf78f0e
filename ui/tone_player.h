// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays a curve's sound on a thread of its own, so that the window never waits for the sound:
// play() and stop() return at once. A new sound cuts the one playing. The output is opened at
// the first sound and kept; where it cannot be opened, unavailable() is signalled (in the
// player's thread of the caller) and the sound is dropped.

#include "audio_output.h"
#include "curve_tones.h"
#include "tone_synth.h"

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vizozeda {

class TonePlayer : public QObject
{
    Q_OBJECT

public:
    using OpenOutput = std::function<std::unique_ptr<AudioOutput>()>;

    // Silence written after each sound: an output that holds its last period back until more
    // comes (Wine's waveOut does) plays the sound's end with it, not before the next sound.
    static constexpr std::size_t kTailFrames = kSampleRate / 20;

    explicit TonePlayer(QObject *parent = nullptr, OpenOutput open = openAudioOutput);
    ~TonePlayer() override; // stops, and waits for the thread

    void play(const CurveSound &sound);
    void stop();
    // Between play() and the end of that sound or stop().
    bool isPlaying() const { return m_playing; }

signals:
    void unavailable();
    void finished();

private:
    void run();
    void ended(std::uint64_t job);

    OpenOutput m_open;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<CurveSound> m_pending;
    std::uint64_t m_job = 0; // the latest play() or stop(); a sound of an older one stops
    bool m_quit = false;
    bool m_playing = false; // the window's thread alone
    std::thread m_thread;
};

} // namespace vizozeda
