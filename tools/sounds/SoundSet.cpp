/*
 * Synthesises the four effects and writes them as wave files. SynthesizeSound picks a length and a
 * generator, which returns raw samples of arbitrary loudness, then scales them to a common peak,
 * fades the end and rounds to 16 bits. The generators mix decaying sines with decaying noise drawn
 * from a Noise object. WriteSoundFiles lays the samples out as bytes, has them wrapped in a wave
 * header and saves them under the names from SoundFileName.
 */
#include "SoundSet.h"

#include "WaveFile.h"

#include <cmath>
#include <cstdio>

namespace {

const double kPi = 3.14159265358979323846;

// A small fixed noise source, so the files are the same on every run.
class Noise {
public:
    // An xorshift step on 32 bits. Dividing by 2^31 maps the state to 0 to 2, and subtracting 1
    // centres it, so results lie between -1 and 1.
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    // Must not be zero: the shifts and xors would keep it at zero for good, and Next would return
    // -1 each time.
    uint32_t m_state = 0x2545F491u;
};

// A decaying partial: amplitude, frequency (Hz), decay time constant (s).
struct Partial {
    double amp, freq, tau;
};

// Sums n decaying sines at time t in seconds. Each one starts from zero and has its envelope down
// to about 37 % after tau seconds.
double Partials(const Partial* p, int n, double t) {
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += p[i].amp * std::exp(-t / p[i].tau) * std::sin(2.0 * kPi * p[i].freq * t);
    return s;
}

std::vector<double> CueClick(int n, Noise& noise) {
    // A leather tip on a ball: a short noisy knock with a woody body.
    const Partial body[] = {{0.5, 1750.0, 0.010}, {0.4, 430.0, 0.022}, {0.2, 2900.0, 0.005}};
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSoundSampleRate;
        s[i] = 0.6 * std::exp(-t / 0.003) * noise.Next() + Partials(body, 3, t);
    }
    return s;
}

std::vector<double> BallClick(int n, Noise& noise) {
    // Two hard balls: a bright, very short ring.
    const Partial ring[] = {{0.6, 3150.0, 0.007}, {0.35, 4720.0, 0.005}, {0.2, 6880.0, 0.003}};
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSoundSampleRate;
        s[i] = 0.4 * std::exp(-t / 0.0008) * noise.Next() + Partials(ring, 3, t);
    }
    return s;
}

std::vector<double> CushionThud(int n, Noise& noise) {
    // Rubber under cloth: a low thump whose pitch falls, with a muffled noise.
    std::vector<double> s(n);
    // The phase is summed up sample by sample because the frequency changes, from 210 Hz at the
    // start towards 120 Hz. Multiplying the current frequency by t instead would bend the pitch.
    double phase = 0.0, low = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSoundSampleRate;
        double f = 120.0 + 90.0 * std::exp(-t / 0.015);
        phase += 2.0 * kPi * f / kSoundSampleRate;
        // A one-pole low-pass: low moves 8 % of the way to each new noise value, which smooths
        // away the high frequencies. That also makes it quieter, hence the factor 1.5 below.
        low += 0.08 * (noise.Next() - low);
        s[i] = 0.9 * std::exp(-t / 0.035) * std::sin(phase) + 1.5 * std::exp(-t / 0.012) * low;
    }
    return s;
}

std::vector<double> PocketRattle(int n, Noise& noise) {
    // The ball knocks about the pocket and rolls down the net.
    struct Knock {
        double at, amp, freq;
    };
    const Knock knocks[] = {{0.000, 1.0, 1450.0}, {0.045, 0.7, 1180.0}, {0.098, 0.55, 1620.0},
                            {0.160, 0.4, 990.0},  {0.235, 0.3, 1330.0}, {0.310, 0.2, 1080.0}};
    std::vector<double> s(n);
    double low = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSoundSampleRate;
        double v = 0.0;
        for (const Knock& k : knocks) {
            double dt = t - k.at;
            // A knock is silent until its own start time; without the test its envelope would be
            // huge before then. Tails of earlier knocks simply add up.
            if (dt >= 0.0)
                v += k.amp * std::exp(-dt / 0.006) * std::sin(2.0 * kPi * k.freq * dt);
        }
        low += 0.05 * (noise.Next() - low);
        s[i] = v + 1.2 * std::exp(-t / 0.15) * low;
    }
    return s;
}

double DurationOf(GameSound sound) {
    switch (sound) {
    case SOUND_CUE: return 0.09;
    case SOUND_BALL: return 0.06;
    case SOUND_CUSHION: return 0.16;
    case SOUND_POCKET: return 0.45;
    }
    return 0.1;
}

}  // namespace

std::vector<int16_t> SynthesizeSound(GameSound sound) {
    int n = static_cast<int>(DurationOf(sound) * kSoundSampleRate);
    // A fresh source for each call, so a sound does not depend on which others were made before
    // it.
    Noise noise;
    std::vector<double> s;
    switch (sound) {
    case SOUND_CUE: s = CueClick(n, noise); break;
    case SOUND_BALL: s = BallClick(n, noise); break;
    case SOUND_CUSHION: s = CushionThud(n, noise); break;
    case SOUND_POCKET: s = PocketRattle(n, noise); break;
    }
    // Starts just above zero so that silent or empty input does not divide by zero below.
    double peak = 1e-9;
    for (double v : s)
        peak = std::fmax(peak, std::fabs(v));
    // Peak at 80 % of full scale; the last 5 ms fade out so nothing clicks at the end.
    const int fade = static_cast<int>(0.005 * kSoundSampleRate);
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double g = 0.8 * 32767.0 / peak;
        // Counts down to 1 at the last sample. The fade spans 110 samples (0.005 * 22050 = 110.25,
        // cut down), so the gain drops from 109/110 to 1/110.
        size_t left = s.size() - i;
        if (left < static_cast<size_t>(fade))
            g *= static_cast<double>(left) / fade;
        // The loudest sample becomes at most 0.8 * 32767, about 26214, so the cast cannot
        // overflow.
        out[i] = static_cast<int16_t>(std::lround(s[i] * g));
    }
    return out;
}

const char* SoundFileName(GameSound sound) {
    switch (sound) {
    case SOUND_CUE: return "PoleBall.wav";
    case SOUND_BALL: return "BallBall.wav";
    case SOUND_CUSHION: return "BallDesk.wav";
    case SOUND_POCKET: return "BallBag.wav";
    }
    return "";
}

int WriteSoundFiles(const std::string& folder) {
    const GameSound all[] = {SOUND_CUE, SOUND_BALL, SOUND_CUSHION, SOUND_POCKET};
    for (GameSound sound : all) {
        std::vector<int16_t> samples = SynthesizeSound(sound);
        // Little-endian samples, whatever the host.
        std::vector<unsigned char> bytes;
        bytes.reserve(samples.size() * 2);
        for (int16_t v : samples) {
            // Goes through unsigned so the bytes are well defined for negative samples: -2 becomes
            // 0xFFFE, stored as FE, FF.
            uint16_t u = static_cast<uint16_t>(v);
            bytes.push_back(static_cast<unsigned char>(u));
            bytes.push_back(static_cast<unsigned char>(u >> 8));
        }
        std::vector<unsigned char> file = BuildPcmWave(1, kSoundSampleRate, 16, bytes.data(), bytes.size());
        std::string path = folder + "/" + SoundFileName(sound);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr)
            return 0;
        bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
        // fclose stands first so that the file is closed even when the write fell short. After a
        // failure the remaining sounds are not written, and earlier files stay.
        ok = std::fclose(f) == 0 && ok;
        if (!ok)
            return 0;
    }
    return 1;
}
