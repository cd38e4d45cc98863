#pragma once
// PLAY music strings: notes, pauses, octaves, lengths, tempo and articulation turned into the
// (duration, note) pairs of the module's SOUND token.
#include <string>

namespace bs1 {

class COMPILER;

class MUSIC {
public:
    explicit MUSIC(COMPILER& c) : c_(c) {}

    // Writes the pairs of the music string; returns how many elements it wrote. The caller
    // writes the SOUND token, the pin and the closing bit.
    int compile_music(const std::string& music);

    struct NOTE {
        int code;
        double hertz;
        int octave;
        const char* name;
    };
    static const NOTE& note(int octave, int semitone);

private:
    void separator();
    void pair(long units, int code, const std::string& note_meaning);
    // Writes a sound or a silence of the given length in 12 ms units, split when it is too long.
    void write_time(long units, int code, const std::string& note_meaning);
    void write_note(int semitone, int length, bool dotted, const std::string& written);
    void write_pause(int length, bool dotted, const std::string& written);

    COMPILER& c_;
    int octave_ = 3;
    int tempo_ = 300;
    int length_ = 8;
    int art_num_ = 1, art_den_ = 1;
    int elements_ = 0;
};

} // namespace bs1
