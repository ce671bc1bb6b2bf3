/*
 * Compares the hash and the keyed hash with known digests in lower-case hex. It covers one-shot
 * hashing, a message fed in pieces, and keys shorter and longer than a block.
 */
#include "engine/core/Sha256.h"

#include <gtest/gtest.h>

#include <string>

using eng::Sha256;

namespace {

struct DigestCase {
    std::string message;
    const char* hex;
};

} // namespace

// Padding adds one marker byte and an 8-byte length. 55 + 1 + 8 = 64 just fills one block, while a
// 56-byte message spills into a second.
TEST(Sha256, KnownDigests) {
    // The FIPS examples, plus lengths either side of the padding boundaries (55/56 and 64 bytes).
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256::ToHex(Sha256::Hash(c.message)), c.hex) << "length " << c.message.size();
    }
}

TEST(Sha256, FeedingInUnevenPiecesGivesTheSameDigest) {
    const std::string million(1'000'000, 'a');
    Sha256 sha;
    std::size_t at = 0;
    // Piece sizes run 1, 8, 57, 7, 50, 89, 100 and so on, so cuts fall at varying offsets within
    // the 64-byte blocks and some pieces span a block border. The remainder plus one lies between
    // 1 and 131, never zero, so the loop always advances.
    for (std::size_t piece = 1; at < million.size(); piece = piece * 7 % 131 + 1) {
        // Trims the last piece so that exactly a million bytes are fed.
        const std::size_t take = std::min(piece, million.size() - at);
        sha.Update(million.data() + at, take);
        at += take;
    }
    EXPECT_EQ(Sha256::ToHex(sha.Finish()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, HmacMatchesTheRfcVectors) {
    struct HmacCase {
        std::string key;
        std::string message;
        const char* hex;
    };
    // The 20-byte and 4-byte keys are shorter than the 64-byte block and get filled up with zeros,
    // while the 131-byte key takes the other path.
    const HmacCase cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than a block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256::ToHex(Sha256::Hmac(c.key, c.message)), c.hex) << c.message;
    }
}
