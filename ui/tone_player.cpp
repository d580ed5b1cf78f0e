// SPDX-License-Identifier: GPL-3.0-or-later
#include "tone_player.h"

#include "tone_synth.h"

#include <QMetaObject>
#include <algorithm>

namespace vizozeda {

namespace {

// Written in slices this long, so that a newer sound or a stop is noticed within one.
constexpr std::size_t kSliceFrames = kSampleRate / 100;

} // namespace

TonePlayer::TonePlayer(QObject *parent, OpenOutput open)
    : QObject(parent)
    , m_open(std::move(open))
{
    // The thread starts in the body, when m_open, the mutex and the condition variable are already
    // built for run() to use.
    m_thread = std::thread([this] { run(); });
}

// Raising m_job makes current() false, so a sound being written stops at the next slice, and
// m_quit ends the wait in run(). The join must come before the members go, since run() uses them
// until it returns.
TonePlayer::~TonePlayer()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        ++m_job;
    }
    m_wake.notify_one();
    m_thread.join();
}

// A sound that run() has not yet taken is overwritten by the newer one. m_job goes up under the
// lock that guards m_pending, which lets run() pair a sound with its number.
void TonePlayer::play(const CurveSound &sound)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = sound;
        ++m_job;
    }
    m_playing = true;
    m_wake.notify_one();
}

void TonePlayer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.reset();
        ++m_job;
    }
    m_playing = false;
    m_wake.notify_one();
}

void TonePlayer::ended(std::uint64_t job)
{
    // Told in the window's thread; a sound that ended after a newer play() changes nothing.
    QMetaObject::invokeMethod(this, [this, job] {
        std::uint64_t latest;
        {
            std::lock_guard lock(m_mutex);
            latest = m_job;
        }
        // stop() raises m_job too, so a stopped sound emits no finished().
        if (job != latest || !m_playing)
            return;
        m_playing = false;
        emit finished();
    });
}

void TonePlayer::run()
{
    std::unique_ptr<AudioOutput> output;
    for (;;) {
        CurveSound sound;
        std::uint64_t job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_pending; });
            if (m_quit)
                return;
            sound = std::move(*m_pending);
            m_pending.reset();
            job = m_job;
        }
        const auto current = [&] {
            std::lock_guard lock(m_mutex);
            return job == m_job;
        };
        if (!output)
            output = m_open();
        if (!output) {
            // Queued ahead of the call in ended(), so unavailable() arrives before finished().
            // output stays null, and the next sound tries m_open again.
            QMetaObject::invokeMethod(this, [this] { emit unavailable(); });
            ended(job);
            continue;
        }
        const std::vector<std::int16_t> samples = synthesize(sound);
        const std::size_t frames = samples.size() / kChannels;
        bool cut = false;
        for (std::size_t at = 0; at < frames; at += kSliceFrames) {
            if (!current()) {
                cut = true;
                break;
            }
            // The last slice may be shorter: 1000 frames go out as 441, 441 and 118.
            const std::size_t now = std::min(kSliceFrames, frames - at);
            if (!output->write(samples.data() + at * kChannels, now)) {
                output.reset(); // opened afresh for the next sound
                cut = true;
                break;
            }
        }
        if (!cut) {
            const std::vector<std::int16_t> silence(kTailFrames * kChannels, 0);
            cut = !output->write(silence.data(), kTailFrames);
            if (cut)
                output.reset();
        }
        // A failed write has already reset output; a sound cut by a newer job keeps it open for
        // reuse.
        if (cut) {
            if (output)
                output->discard();
        } else {
            output->finish();
        }
        ended(job);
    }
}

} // namespace vizozeda
