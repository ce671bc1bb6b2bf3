/// @file WavReader.h Reads mono 16-bit PCM WAV files, checking every header field on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedWav {
    std::vector<int16_t> samples;
    std::string error; ///< empty when the file is a well-formed 44.1 kHz mono 16-bit PCM WAV
};

class WavReader {
public:
    static DecodedWav Decode(const std::vector<uint8_t>& file);
};
