// paver-assetgen: synthesises the game's sounds and draws its sprites.
// Usage: paver-assetgen <output dir> [<file listing the expected outputs, one relative path a line>]
#include "gen/PngWriter.h"
#include "gen/SoundBook.h"
#include "gen/SpriteBook.h"
#include "gen/WavWriter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace assetgen;

// Exits with 2 for a missing argument, 1 for a failed write or a mismatch with the expected list,
// and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: paver-assetgen <output dir> [expected outputs file]\n";
        return 2;
    }
    const fs::path out = argv[1];
    // Made up front because opening an output stream does not create missing directories; ones
    // that already exist are left alone.
    fs::create_directories(out / "sounds");
    fs::create_directories(out / "sprites");

    // Paths relative to the output directory, with forward slashes. They are compared as plain
    // strings with the expected list, so its lines must have exactly this form.
    std::set<std::string> written;
    nlohmann::json files = nlohmann::json::array();
    bool ok = true;

    for (const SoundClip& clip : SoundBook::MakeAll()) {
        std::string rel = "sounds/" + clip.title + ".wav";
        std::vector<int16_t> pcm = WavWriter::Quantise(clip.samples);
        // Write stands left of && so that it still runs after an earlier failure; swapped, the
        // first failure would skip all later sounds.
        ok = WavWriter::Write((out / rel).string(), pcm) && ok;
        written.insert(rel);
        files.push_back({{"name", clip.title},
                         {"kind", "sound"},
                         {"path", rel},
                         {"seconds", static_cast<double>(pcm.size()) / WavWriter::kSampleRate},
                         {"samples", pcm.size()},
                         {"sampleRate", WavWriter::kSampleRate},
                         {"loop", clip.loop}});
    }
    for (const Sprite& sprite : SpriteBook::MakeAll()) {
        std::string rel = "sprites/" + sprite.name + ".png";
        const Canvas& img = sprite.image;
        ok = PngWriter::Write((out / rel).string(), img.Width(), img.Height(), img.Rgba8()) && ok;
        written.insert(rel);
        files.push_back({{"name", sprite.name},
                         {"kind", "sprite"},
                         {"path", rel},
                         {"width", img.Width()},
                         {"height", img.Height()}});
    }

    {
        std::ofstream manifest(out / "manifest.json", std::ios::trunc);
        manifest << nlohmann::json{{"files", files}}.dump(2) << "\n";
        ok = static_cast<bool>(manifest) && ok;
        // The manifest counts as an output too, so the expected list must name it, though it has
        // no entry in its own files array.
        written.insert("manifest.json");
    }
    // Stops before the comparison, so a failed write is not followed by messages about the list.
    if (!ok) {
        std::cerr << "paver-assetgen: could not write every file under " << out << "\n";
        return 1;
    }

    // The build lists every output up front; a drift between that list and what was made fails the build.
    if (argc >= 3) {
        // A list that cannot be opened reads as empty, so every file made is then reported as
        // unlisted and the run fails.
        std::ifstream listFile(argv[2]);
        std::set<std::string> expected;
        for (std::string line; std::getline(listFile, line);) {
            if (!line.empty()) {
                expected.insert(line);
            }
        }
        for (const std::string& f : written) {
            if (!expected.count(f)) {
                std::cerr << "paver-assetgen: made " << f << " but the build does not list it\n";
                ok = false;
            }
        }
        // The reverse check catches outputs that are listed but no longer made. Neither loop stops
        // at the first mismatch, so one run reports them all.
        for (const std::string& f : expected) {
            if (!written.count(f)) {
                std::cerr << "paver-assetgen: the build lists " << f << " but nothing made it\n";
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
