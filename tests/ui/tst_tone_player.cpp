// SPDX-License-Identifier: GPL-3.0-or-later
// The curve's sound as samples, and the player that hands them to the system's output on a
// thread of its own, here to an output that records them.

#include "tone_player.h"
#include "tone_synth.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace vizozeda;

namespace {

CurveSound oneTone(double frequency, double pan, bool belowZero, double seconds = 0.5)
{
    CurveSound sound;
    sound.tones.push_back({ 0, seconds, frequency, pan, belowZero });
    sound.duration = seconds;
    return sound;
}

// Sign changes of one channel over frames first..last, as a frequency.
double crossingRate(const std::vector<std::int16_t> &s, int channel, std::size_t first,
                    std::size_t last)
{
    int crossings = 0;
    for (std::size_t f = first + 1; f < last; ++f)
        crossings += (s[(f - 1) * 2 + channel] < 0) != (s[f * 2 + channel] < 0);
    return crossings / 2.0 / (double(last - first) / kSampleRate);
}

double energy(const std::vector<std::int16_t> &s, int channel, std::size_t first, std::size_t last)
{
    double sum = 0;
    for (std::size_t f = first; f < last; ++f)
        sum += double(s[f * 2 + channel]) * s[f * 2 + channel];
    return sum / double(last - first);
}

// An output that keeps what it is given, and can be made to wait inside write().
struct Recorder
{
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t frames = 0;
    int discards = 0;
    int finishes = 0;
    bool held = false;
    bool waiting = false;
};

class RecordingOutput : public AudioOutput
{
public:
    explicit RecordingOutput(Recorder &r)
        : m_r(r)
    {
    }
    bool write(const std::int16_t *, std::size_t frames) override
    {
        std::unique_lock lock(m_r.mutex);
        m_r.waiting = m_r.held;
        m_r.changed.notify_all();
        m_r.changed.wait(lock, [this] { return !m_r.held; });
        m_r.waiting = false;
        m_r.frames += frames;
        return true;
    }
    void discard() override
    {
        std::lock_guard lock(m_r.mutex);
        ++m_r.discards;
    }
    void finish() override
    {
        std::lock_guard lock(m_r.mutex);
        ++m_r.finishes;
    }

private:
    Recorder &m_r;
};

} // namespace

class TestTonePlayer : public QObject
{
    Q_OBJECT

private slots:
    void samplesOfATone()
    {
        const std::vector<std::int16_t> s = synthesize(oneTone(440, 0, false));
        QCOMPARE(s.size(), std::size_t(kSampleRate / 2 * kChannels));
        // The pitch, in the middle; no click at either end.
        QVERIFY(std::abs(crossingRate(s, 0, 2000, 20000) - 440) < 2);
        QVERIFY(std::abs(s[0]) < 200 && std::abs(s[s.size() - 2]) < 200);
        // Centred: both sides alike.
        QVERIFY(std::abs(energy(s, 0, 0, 22050) - energy(s, 1, 0, 22050)) < 1);
    }

    void panAndNoise()
    {
        const std::vector<std::int16_t> left = synthesize(oneTone(440, -1, false));
        QVERIFY(energy(left, 0, 0, 22050) > 1e6);
        QVERIFY(energy(left, 1, 0, 22050) < 1);
        // Below zero the same tone has a noise under it: more energy, and not in the pitch.
        const std::vector<std::int16_t> clean = synthesize(oneTone(300, 0, false));
        const std::vector<std::int16_t> noisy = synthesize(oneTone(300, 0, true));
        QVERIFY(energy(noisy, 0, 2000, 20000) > energy(clean, 0, 2000, 20000) * 1.02);
        QVERIFY(noisy != clean);
    }

    void ticksAtZeros()
    {
        CurveSound sound;
        sound.duration = 0.2;
        sound.ticks.push_back({ 0.1, 0 });
        const std::vector<std::int16_t> s = synthesize(sound);
        const auto at = std::size_t(0.1 * kSampleRate);
        QVERIFY(energy(s, 0, at, at + 100) > 1e6);
        QCOMPARE(energy(s, 0, 0, at), 0.0);
    }

    void playsOnItsOwnThread()
    {
        Recorder r;
        r.held = true;
        TonePlayer player(nullptr, [&r] { return std::make_unique<RecordingOutput>(r); });
        QSignalSpy finished(&player, &TonePlayer::finished);
        const CurveSound sound = oneTone(440, 0, false, 0.3);
        player.play(sound);
        // play() is back while the output is still held inside its first write.
        {
            std::unique_lock lock(r.mutex);
            QVERIFY(r.changed.wait_for(lock, std::chrono::seconds(10), [&] { return r.waiting; }));
            QCOMPARE(r.frames, std::size_t(0));
            r.held = false;
        }
        r.changed.notify_all();
        QVERIFY(player.isPlaying());
        QVERIFY(finished.wait(10000));
        QVERIFY(!player.isPlaying());
        std::lock_guard lock(r.mutex);
        // The whole sound, then the silence after it.
        QCOMPARE(r.frames, synthesize(sound).size() / kChannels + TonePlayer::kTailFrames);
        QCOMPARE(r.finishes, 1);
    }

    void stopCutsTheSound()
    {
        Recorder r;
        r.held = true;
        TonePlayer player(nullptr, [&r] { return std::make_unique<RecordingOutput>(r); });
        QSignalSpy finished(&player, &TonePlayer::finished);
        player.play(oneTone(440, 0, false, 2));
        {
            std::unique_lock lock(r.mutex);
            QVERIFY(r.changed.wait_for(lock, std::chrono::seconds(10), [&] { return r.waiting; }));
        }
        player.stop();
        QVERIFY(!player.isPlaying());
        {
            std::lock_guard lock(r.mutex);
            r.held = false;
        }
        r.changed.notify_all();
        // Dropped within a slice; a stopped sound does not tell that it finished.
        QTRY_COMPARE_WITH_TIMEOUT(
                [&] {
                    std::lock_guard lock(r.mutex);
                    return r.discards;
                }(),
                1, 10000);
        std::lock_guard lock(r.mutex);
        QVERIFY(r.frames < std::size_t(kSampleRate) / 10);
        QCOMPARE(r.finishes, 0);
        QCOMPARE(finished.count(), 0);
    }

    void noOutputIsTold()
    {
        int opened = 0;
        TonePlayer player(nullptr, [&opened] {
            ++opened;
            return std::unique_ptr<AudioOutput>();
        });
        QSignalSpy unavailable(&player, &TonePlayer::unavailable);
        QSignalSpy finished(&player, &TonePlayer::finished);
        player.play(oneTone(440, 0, false));
        QVERIFY(unavailable.wait(10000));
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QVERIFY(!player.isPlaying());
        // Tried again for the next sound: a server may have come.
        player.play(oneTone(440, 0, false));
        QVERIFY(unavailable.wait(10000));
        QCOMPARE(opened, 2);
    }
};

QTEST_GUILESS_MAIN(TestTonePlayer)
#include "tst_tone_player.moc"
