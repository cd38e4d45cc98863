/*
 * Turns a PLAY string into pairs of duration and note code, scanning it once from left to right.
 * Octave, tempo, length and articulation are state that a command changes for the notes after it.
 * Each note or pause first calls separator, then has its time worked out in 12 ms units and handed
 * to write_time, which splits what is too long and sends pairs to the compiler's emitter. The
 * element counter serves both the separator and the result.
 */
#include "bs1/music.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace bs1 {

namespace {
// Rows are octaves 0 to 4 and columns are semitones from C. The first seven entries hold 0, the
// same code that the writers below use for silence.
constexpr int codes[5][12] = {
    {0, 0, 0, 0, 0, 0, 0, 5, 12, 19, 25, 31},
    {36, 41, 46, 51, 55, 59, 63, 67, 70, 73, 76, 79},
    {82, 85, 87, 89, 92, 94, 96, 97, 99, 101, 102, 104},
    {105, 106, 108, 109, 110, 111, 112, 113, 114, 114, 115, 116},
    {117, 117, 118, 118, 119, 120, 120, 120, 121, 121, 122, 122},
};
constexpr const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
// A letter's index here is its semitone number: C is 0, E is 4, F is 5, B is 11. The # signs only
// fill the places between letters.
constexpr const char* semitones = "C#D#EF#G#A#B";

bool valid_length(int n) {
    return n == 1 || n == 2 || n == 4 || n == 8 || n == 16 || n == 32;
}

// Rounds num / den (both positive) to the closest whole number, halves upward.
long round_div(long long num, long long den) {
    // Adding half the divisor before dividing rounds without floating point: 20000 / 2400 gives
    // 42400 / 4800, which is 8.
    return static_cast<long>((2 * num + den) / (2 * den));
}
} // namespace

const MUSIC::NOTE& MUSIC::note(int octave, int semitone) {
    // Sixty notes in equal temperament (A of octave 2 at 440 Hz: C of octave 0 at 65.406 Hz,
    // B of octave 4 at 1975.533 Hz); built on first use.
    static const std::vector<NOTE> table = [] {
        std::vector<NOTE> t;
        for (int o = 0; o < 5; ++o)
            for (int s = 0; s < 12; ++s)
                t.push_back({codes[o][s], 440.0 * std::pow(2.0, (o * 12 + s - 33) / 12.0), o, names[s]});
        return t;
    }();
    // The index is not checked, so octave must be 0 to 4 and semitone 0 to 11; write_note folds
    // and clamps both before it calls.
    return table[static_cast<size_t>(octave * 12 + semitone)];
}

// Puts a 1 before each element except the first, so none stands ahead of the first pair and the
// caller can end the list with its closing bit.
void MUSIC::separator() {
    if (elements_ > 0) c_.emitter.gen(-1, 1, "");
    ++elements_;
}

void MUSIC::pair(long units, int code, const std::string& note_meaning) {
    c_.emitter.gen(GEN_CONSTANT, units, std::to_string(units * 12) + "mS");
    c_.emitter.gen(GEN_CONSTANT, code, note_meaning);
}

void MUSIC::write_time(long units, int code, const std::string& note_meaning) {
    // One SOUND duration holds 255 units in normal mode; a longer time becomes several pairs.
    if (c_.sw.enhanced || units <= limit::max_sound_units) {
        pair(units, code, note_meaning);
        return;
    }
    // 600 units become pairs of 255, 255 and 90 with a 1 between them. These pairs still count as
    // one element.
    bool first = true;
    while (units > 0) {
        long part = units > limit::max_sound_units ? limit::max_sound_units : units;
        if (!first) c_.emitter.gen(-1, 1, "");
        pair(part, code, note_meaning);
        units -= part;
        first = false;
    }
}

void MUSIC::write_note(int semitone, int length, bool dotted, const std::string& written) {
    int octave = octave_;
    // An accidental can leave the octave: C- gives -1, which becomes 11 in the octave below, and
    // B# gives 12, which becomes 0 in the octave above.
    if (semitone < 0) {
        semitone += 12;
        --octave;
    }
    if (semitone > 11) {
        semitone -= 12;
        ++octave;
    }
    if (octave < 0) octave = 0;
    if (octave > 4) octave = 4;
    // Full time in 12 ms units: (60 / tempo) s * 4000 / length / 12 = 20000 / (tempo * length).
    const long long full_num = 20000LL * (dotted ? 3 : 1);
    const long long full_den = static_cast<long long>(tempo_) * length * (dotted ? 2 : 1);
    // At tempo 300, length 8 and 7/8 articulation the full time is 8.33 units: 7 sound, and the
    // remaining 3200 / 2400 rounds to 1 silent unit. The rest comes from the rounded sound, so the
    // rounding errors do not add up.
    const long sounding = round_div(full_num * art_num_, full_den * art_den_);
    const long long rest_num = full_num - static_cast<long long>(sounding) * full_den;
    const long silent = rest_num > 0 ? round_div(rest_num, full_den) : 0;
    write_time(sounding, note(octave, semitone).code, written);
    if (silent > 0) {
        c_.emitter.gen(-1, 1, "");
        write_time(silent, 0, "rest");
    }
}

void MUSIC::write_pause(int length, bool dotted, const std::string& written) {
    const long long full_num = 20000LL * (dotted ? 3 : 1);
    const long long full_den = static_cast<long long>(tempo_) * length * (dotted ? 2 : 1);
    write_time(round_div(full_num, full_den), 0, written);
}

int MUSIC::compile_music(const std::string& music) {
    octave_ = 3;
    tempo_ = 300;
    length_ = 8;
    art_num_ = art_den_ = 1;
    elements_ = 0;
    const std::string s = upper_case(music);
    size_t i = 0;
    // Reads a run of digits and returns false if there is none. Further digits are consumed but no
    // longer added once the value reaches 100000, so it cannot overflow.
    auto number = [&](int& out) {
        bool any = false;
        long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (v < 100000) v = v * 10 + (s[i] - '0');
            ++i;
            any = true;
        }
        out = static_cast<int>(v);
        return any;
    };
    while (i < s.size()) {
        const char ch = s[i++];
        // strchr also matches the terminating zero, so a zero character in the string has to be
        // kept away from it.
        const char* at = ch ? std::strchr(semitones, ch) : nullptr;
        if (at && ch != '#') {
            size_t start = i - 1;
            int semitone = static_cast<int>(at - semitones);
            if (i < s.size() && (s[i] == '#' || s[i] == '+')) {
                ++semitone;
                ++i;
            } else if (i < s.size() && s[i] == '-') {
                --semitone;
                ++i;
            }
            bool dotted = i < s.size() && s[i] == '.';
            if (dotted) ++i;
            separator();
            // The text is cut from the string as typed, not from the upper-case copy, so the same
            // indexes must fit both.
            write_note(semitone, length_, dotted, music.substr(start, i - start));
        } else if (ch == '<') {
            if (octave_ > 0) --octave_;
        } else if (ch == '>') {
            if (octave_ < 4) ++octave_;
        } else if (ch == 'O') {
            if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                // Digits 5 to 9 are consumed but leave the octave unchanged.
                if (s[i] <= '4') octave_ = s[i] - '0';
                ++i;
            }
        } else if (ch == 'L') {
            int n = 0;
            if (number(n) && valid_length(n)) length_ = n;
        } else if (ch == 'P') {
            size_t start = i - 1;
            int n = 0;
            if (number(n) && valid_length(n)) {
                bool dotted = i < s.size() && s[i] == '.';
                if (dotted) ++i;
                separator();
                write_pause(n, dotted, music.substr(start, i - start));
            }
        } else if (ch == 'T') {
            int n = 0;
            // The lower bound also keeps tempo from being zero, since it is a divisor in the note
            // and pause times.
            if (number(n)) tempo_ = n < 30 ? 30 : n > 500 ? 500 : n;
        } else if (ch == 'M') {
            if (i < s.size()) {
                if (s[i] == 'L') art_num_ = 1, art_den_ = 1;
                if (s[i] == 'N') art_num_ = 7, art_den_ = 8;
                if (s[i] == 'S') art_num_ = 3, art_den_ = 4;
                // A letter other than L, N or S is left in place, so the main loop reads it as a
                // command of its own.
                if (s[i] == 'L' || s[i] == 'N' || s[i] == 'S') ++i;
            }
        }
    }
    return elements_;
}

} // namespace bs1
