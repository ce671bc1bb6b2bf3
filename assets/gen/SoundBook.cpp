/*
 * Synthesises the game's sounds from layered tones and filtered noise. MakeAll runs a table of
 * recipes in order; each one creates its own Synth of a fixed length in seconds, adds its layers
 * and returns the samples. The one-shot recipes end in Finish, which gives them a common peak,
 * while Background folds its tail over its start and sets its own level. Recipes that need chance
 * seed their own Rng with a constant, so no recipe's result depends on the others or on the order
 * of the table.
 */
#include "SoundBook.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

namespace {

// The mix, with the volumes of the game's sound list (the music plays at 0.45): one effect over the
// music's loudest moment still stays under full scale, and the music stands some 6 dB under the
// effects, clearly heard beneath them.
constexpr float kEffectPeak = 0.62f;
// At the music volume of 0.45 this peak becomes 0.351; with an effect's 0.62 on top the sum is
// 0.971, just under full scale. Raising either constant uses up that margin.
constexpr float kMusicPeak = 0.78f;
// The music's rare peaks, where a bass note meets a melody note, are held down to this fraction of
// the loudest, so it can play louder without their taking the headroom.
constexpr float kMusicCeiling = 0.6f;
// The win and fail phrases come with the popup's click; they begin once it has died away, so the
// two never add up.
constexpr float kAfterClick = 0.08f;

// Common ending of the one-shot recipes. Background stays away from it, because faded edges would
// leave a dip each time the loop comes round.
std::vector<float> Finish(Synth& s) {
    s.Normalise(kEffectPeak);
    s.FadeEdges(0.002f, 0.012f);
    return s.Samples();
}

// Soft bell: upper partials fade first.
const std::vector<Partial> kBell = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 2.0f}, {3.0f, 0.12f, 3.0f}};

} // namespace

std::vector<SoundClip> SoundBook::MakeAll() {
    std::vector<std::pair<const char*, std::vector<float> (*)()>> recipes = {
        {"ButtonSound", &Button},
        {"ClickSound", &Click},
        {"TilePlacementSound", &TilePlacement},
        {"CoinCollectSound", &CoinCollect},
        {"SuccessSound", &Success},
        {"FailSound", &Fail},
        {"WaterSplash", &WaterSplash},
        {"BackgroundSound", &Background},
        {"DailyRewardClaimSound", &DailyRewardClaim},
        {"TokenPurchaseSound", &TokenPurchase},
        {"ItemUnlockedSound", &ItemUnlocked},
        {"CustomizationSound", &Customization},
    };
    std::vector<SoundClip> clips;
    for (const auto& [title, make] : recipes) {
        // The title is turned into a std::string so that the text is compared and not the pointer.
        // Renaming the row in the table without changing this literal would clear the loop flag.
        clips.push_back({title, std::string(title) == "BackgroundSound", make()});
    }
    return clips;
}

// Three layers make the tick: a bright tone falling from 1900 to 1300, a quieter low tone for body
// and a very short noise burst for the contact. Designated initialisers must keep the order in
// which Tone and Noise declare their fields.
std::vector<float> SoundBook::Button() {
    Synth s(0.07f);
    Rng rng(11);
    s.Add(Tone{.length = 0.06f,
               .freq = 1900.0f,
               .freqEnd = 1300.0f,
               .attack = 0.0006f,
               .decay = 0.012f,
               .partials = {{1.0f, 1.0f}, {2.4f, 0.35f, 2.0f}}});
    s.Add(Tone{.length = 0.06f, .freq = 620.0f, .amp = 0.35f, .attack = 0.0008f, .decay = 0.018f});
    s.Add(Noise{.length = 0.02f, .amp = 0.6f, .attack = 0.0004f, .decay = 0.004f, .cutoff = 4200.0f}, rng);
    return Finish(s);
}

// A single tone dropping from 760 to 260 carries this sound; the low-passed noise is quiet and
// just softens its onset.
std::vector<float> SoundBook::Click() {
    Synth s(0.11f);
    Rng rng(12);
    s.Add(Tone{.length = 0.1f,
               .freq = 760.0f,
               .freqEnd = 260.0f,
               .glide = 0.05f,
               .attack = 0.002f,
               .decay = 0.028f,
               .partials = {{1.0f, 1.0f}, {2.0f, 0.12f, 2.0f}}});
    s.Add(Noise{.length = 0.02f,
                .amp = 0.15f,
                .attack = 0.001f,
                .decay = 0.005f,
                .cutoff = 1500.0f,
                .mode = FilterMode::Low},
          rng);
    return Finish(s);
}

std::vector<float> SoundBook::TilePlacement() {
    Synth s(0.3f);
    Rng rng(13);
    // A low knock with a few inharmonic wood modes and a muffled contact noise.
    s.Add(Tone{
        .length = 0.28f, .freq = 190.0f, .freqEnd = 95.0f, .glide = 0.08f, .attack = 0.001f, .decay = 0.06f});
    // These three modes sit at no whole multiple of 190, and the higher ones are quieter and decay
    // faster, which makes the knock sound like wood and not like a note.
    s.Add(Tone{.length = 0.15f, .freq = 430.0f, .amp = 0.35f, .attack = 0.001f, .decay = 0.03f});
    s.Add(Tone{.length = 0.1f, .freq = 715.0f, .amp = 0.25f, .attack = 0.001f, .decay = 0.02f});
    s.Add(Tone{.length = 0.08f, .freq = 1130.0f, .amp = 0.15f, .attack = 0.001f, .decay = 0.012f});
    s.Add(Noise{.length = 0.06f,
                .amp = 0.5f,
                .attack = 0.0008f,
                .decay = 0.015f,
                .cutoff = 1400.0f,
                .cutoffEnd = 400.0f,
                .mode = FilterMode::Low},
          rng);
    return Finish(s);
}

// Two bell notes, B and the E a fourth above it. The second starts while the first still rings,
// and 0.08 + 0.47 ends it exactly at the clip's 0.55 s.
std::vector<float> SoundBook::CoinCollect() {
    Synth s(0.55f);
    s.Add(Tone{.length = 0.2f, .freq = Synth::Note(83), .attack = 0.002f, .decay = 0.1f, .partials = kBell});
    s.Add(Tone{.start = 0.08f,
               .length = 0.47f,
               .freq = Synth::Note(88),
               .attack = 0.002f,
               .decay = 0.18f,
               .release = 0.05f,
               .partials = kBell});
    return Finish(s);
}

std::vector<float> SoundBook::Success() {
    Synth s(kAfterClick + 1.3f);
    const std::vector<Partial> reed = {
        {1.0f, 1.0f}, {2.0f, 0.25f, 1.5f}, {3.0f, 0.3f, 2.0f}, {4.0f, 0.08f, 3.0f}};
    // MIDI notes C, E, G and C: a rising major arpeggio.
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        bool last = i == 3;
        // Starts are 0.11 s apart and each length shrinks by the same amount, so the four notes
        // end together. The last starts at 0.33 and runs for 0.97, 1.3 s after the lead-in.
        float start = 0.11f * static_cast<float>(i);
        s.Add(Tone{.start = kAfterClick + start,
                   .length = 1.3f - start,
                   .freq = Synth::Note(notes[i]),
                   .amp = last ? 0.9f : 0.7f,
                   .attack = 0.006f,
                   .decay = last ? 0.5f : 0.3f,
                   .release = 0.2f,
                   .vibratoHz = last ? 5.5f : 0.0f,
                   .vibratoDepth = last ? 0.004f : 0.0f,
                   .partials = reed});
    }
    return Finish(s);
}

std::vector<float> SoundBook::Fail() {
    Synth s(kAfterClick + 1.3f);
    const std::vector<Partial> soft = {{1.0f, 1.0f}, {2.0f, 0.2f}, {3.0f, 0.11f, 1.5f}, {5.0f, 0.04f, 2.0f}};
    s.Add(Tone{.start = kAfterClick,
               .length = 0.3f,
               .freq = Synth::Note(67),
               .attack = 0.01f,
               .decay = 0.4f,
               .release = 0.06f,
               .partials = soft});
    s.Add(Tone{.start = kAfterClick + 0.25f,
               .length = 0.3f,
               .freq = Synth::Note(63),
               .attack = 0.01f,
               .decay = 0.4f,
               .release = 0.06f,
               .partials = soft});
    // The last note sags in pitch as it dies away.
    s.Add(Tone{.start = kAfterClick + 0.5f,
               .length = 0.8f,
               .freq = Synth::Note(60),
               .freqEnd = Synth::Note(58.5f),
               .attack = 0.01f,
               .decay = 0.45f,
               .release = 0.2f,
               .vibratoHz = 5.0f,
               .vibratoDepth = 0.006f,
               .partials = soft});
    return Finish(s);
}

// The body is noise whose cutoff slides from 2600 down to 500, as if the water closed over the
// impact; a short high-passed burst adds the spray at the front.
std::vector<float> SoundBook::WaterSplash() {
    Synth s(0.9f);
    Rng rng(17);
    s.Add(Noise{.length = 0.9f,
                .amp = 1.0f,
                .attack = 0.008f,
                .decay = 0.2f,
                .release = 0.1f,
                .cutoff = 2600.0f,
                .cutoffEnd = 500.0f,
                .resonance = 0.8f},
          rng);
    s.Add(Noise{.length = 0.12f,
                .amp = 0.25f,
                .attack = 0.003f,
                .decay = 0.04f,
                .cutoff = 5000.0f,
                .mode = FilterMode::High},
          rng);
    // A few bubbles rising in pitch after the impact.
    for (int i = 0; i < 6; ++i) {
        // Start, pitch and loudness are drawn from one sequence, so adding or reordering draws
        // changes the bubbles after them. The latest possible bubble ends at 0.61 s, well inside
        // the clip.
        float start = rng.Range(0.08f, 0.55f);
        float f = rng.Range(450.0f, 900.0f);
        s.Add(Tone{.start = start,
                   .length = 0.06f,
                   .freq = f,
                   .freqEnd = f * 1.8f,
                   .amp = rng.Range(0.06f, 0.14f),
                   .attack = 0.002f,
                   .decay = 0.02f});
    }
    return Finish(s);
}

std::vector<float> SoundBook::Background() {
    // 80 beats a minute, four chords of four beats: 12 s. Notes ring past the end and are folded back
    // onto the start, so the loop joins without a seam.
    constexpr float beat = 0.75f;
    // The extra 4 s hold what rings past the loop: the last chord starts at 9 s and runs to 13.4,
    // the last melody note to 13.05.
    Synth s(kLoopSeconds + 4.0f);

    // MIDI notes, lowest first. Column 0 must stay the chord's root, because the bass below is
    // taken from it.
    const float chords[4][4] = {
        {48, 55, 64, 71}, // Cmaj7
        {45, 52, 60, 67}, // Am7
        {41, 48, 57, 64}, // Fmaj7
        {43, 50, 59, 62}, // G
    };
    for (int c = 0; c < 4; ++c) {
        float start = static_cast<float>(c) * 4.0f * beat;
        for (int v = 0; v < 4; ++v) {
            // Each pad voice outlasts its four beats by 1.4 s while the next chord swells in over
            // 0.9 s, so the chords melt into each other.
            s.Add(Tone{
                .start = start,
                .length = 4.0f * beat + 1.4f,
                .freq = Synth::Note(chords[c][v]),
                .amp = 0.12f,
                .attack = 0.9f,
                .release = 1.6f,
                .partials = {
                    {1.0f, 1.0f, 1.0f, -0.35f}, {1.0f, 0.8f, 1.0f, 0.35f}, {2.0f, 0.25f}, {3.0f, 0.08f}}});
        }
        // The bass plays the root an octave down, twice per chord and two beats apart: note 48
        // gives 36.
        for (int b = 0; b < 2; ++b) {
            s.Add(Tone{.start = start + static_cast<float>(b) * 2.0f * beat,
                       .length = 2.0f * beat + 0.3f,
                       .freq = Synth::Note(chords[c][0] - 12),
                       .amp = 0.35f,
                       .attack = 0.02f,
                       .decay = 0.9f,
                       .release = 0.3f,
                       .partials = {{1.0f, 1.0f}, {2.0f, 0.3f, 1.5f}}});
        }
    }

    // Pentatonic melody, (beat, MIDI note).
    const float melody[][2] = {{0, 76},   {1, 79},  {2, 81},    {3, 79},  {4, 72},  {5, 76},
                               {6.5, 74}, {7, 76},  {8, 81},    {9, 79},  {10, 76}, {11, 72},
                               {12, 74},  {13, 79}, {13.5, 81}, {14, 79}, {15, 74}};
    // Positions are in beats, so 6.5 becomes 4.875 s.
    for (const auto& [at, note] : melody) {
        s.Add(Tone{.start = at * beat,
                   .length = 1.8f,
                   .freq = Synth::Note(note),
                   .amp = 0.22f,
                   .attack = 0.004f,
                   .decay = 0.45f,
                   .release = 0.3f,
                   .partials = kBell});
    }

    // The order matters. Folding comes first so that the level includes the overlapped tail;
    // scaling to 1 makes kMusicCeiling a true fraction of the loudest peak; after limiting, the
    // last step raises the result to the mix level.
    s.FoldInto(kLoopSeconds);
    s.Normalise(1.0f);
    s.LimitLoop(kMusicCeiling, 0.01f, 0.15f);
    s.Normalise(kMusicPeak);
    return s.Samples();
}

std::vector<float> SoundBook::DailyRewardClaim() {
    Synth s(1.2f);
    Rng rng(19);
    // Pings climbing a pentatonic scale, with a faint high shimmer under them.
    const float scale[] = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    for (int i = 0; i < 14; ++i) {
        // The random shift of up to 0.02 is smaller than the 0.055 spacing, so the pings stay in
        // order.
        float at = 0.055f * static_cast<float>(i) + rng.Range(0.0f, 0.02f);
        // Integer division spreads 14 pings over 10 scale steps, and the truncated draw adds 0 or
        // 1: ping 7 gets step 5 or 6. Ping 13 is already at 9, so the cap keeps the index inside
        // the array.
        int step = std::min(9, i * 10 / 14 + static_cast<int>(rng.Range(0.0f, 2.0f)));
        s.Add(Tone{.start = at,
                   .length = 1.2f - at,
                   .freq = Synth::Note(scale[step]),
                   .amp = rng.Range(0.25f, 0.45f),
                   .attack = 0.002f,
                   .decay = rng.Range(0.07f, 0.16f),
                   .release = 0.05f,
                   .partials = {{1.0f, 1.0f}, {2.0f, 0.15f, 2.0f}}});
    }
    s.Add(Noise{.length = 1.1f,
                .amp = 0.06f,
                .attack = 0.1f,
                .decay = 0.35f,
                .release = 0.2f,
                .cutoff = 7000.0f,
                .mode = FilterMode::High},
          rng);
    return Finish(s);
}

std::vector<float> SoundBook::TokenPurchase() {
    Synth s(0.9f);
    // The upper partials lie at ratios that aren't whole numbers, which gives a metallic ring; the
    // second note, a fifth higher, uses the softer kBell.
    s.Add(Tone{.length = 0.9f,
               .freq = Synth::Note(93),
               .attack = 0.001f,
               .decay = 0.3f,
               .release = 0.1f,
               .partials = {{1.0f, 1.0f}, {2.76f, 0.4f, 2.5f}, {5.4f, 0.2f, 4.0f}, {8.93f, 0.08f, 6.0f}}});
    s.Add(Tone{.start = 0.06f,
               .length = 0.84f,
               .freq = Synth::Note(100),
               .amp = 0.35f,
               .attack = 0.001f,
               .decay = 0.2f,
               .release = 0.1f,
               .partials = kBell});
    return Finish(s);
}

std::vector<float> SoundBook::ItemUnlocked() {
    Synth s(1.4f);
    // Brass-like: harmonics falling off roughly as a sawtooth, slightly mellowed.
    std::vector<Partial> brass;
    for (int n = 1; n <= 8; ++n) {
        // Amplitude falls as n to the power 1.5, so harmonic 4 has 0.125 where a sawtooth has
        // 0.25. The third value grows with n to make the higher harmonics fade sooner.
        brass.push_back({static_cast<float>(n),
                         1.0f / (static_cast<float>(n) * std::sqrt(static_cast<float>(n))),
                         1.0f + 0.3f * static_cast<float>(n)});
    }
    for (int i = 0; i < 3; ++i) {
        // Repeated notes of 0.12 s every 0.14 s leave a short gap, so they are heard as separate
        // strokes. The chord starts at 0.42, exactly where a fourth stroke would fall.
        s.Add(Tone{.start = 0.14f * static_cast<float>(i),
                   .length = 0.12f,
                   .freq = Synth::Note(67),
                   .amp = 0.6f,
                   .attack = 0.012f,
                   .release = 0.03f,
                   .partials = brass});
    }
    const float chord[] = {72, 76, 79};
    for (float note : chord) {
        s.Add(Tone{.start = 0.42f,
                   .length = 0.98f,
                   .freq = Synth::Note(note),
                   .amp = 0.5f,
                   .attack = 0.02f,
                   .decay = 0.9f,
                   .release = 0.25f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.004f,
                   .partials = brass});
    }
    return Finish(s);
}

std::vector<float> SoundBook::Customization() {
    Synth s(0.5f);
    Rng rng(23);
    // One noise layer makes the whole swish: it swells for 0.2 s while its cutoff climbs from 600
    // to 3800.
    s.Add(Noise{.length = 0.5f,
                .amp = 1.0f,
                .attack = 0.2f,
                .decay = 0.1f,
                .release = 0.1f,
                .cutoff = 600.0f,
                .cutoffEnd = 3800.0f,
                .resonance = 1.6f},
          rng);
    return Finish(s);
}

} // namespace assetgen
