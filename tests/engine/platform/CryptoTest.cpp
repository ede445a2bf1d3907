#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Crypto.h"

using namespace eng;

namespace {

std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

}  // namespace

TEST(Crypto, AesCbcKnownVectorAndRoundTrip) {
    // NIST SP 800-38A, F.2.1 (CBC-AES128), first block; PKCS7 then adds one whole padding block.
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    auto cipher = Crypto::AesCbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(cipher->substr(0, 16), FromHex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(Crypto::AesCbcDecrypt(*cipher, key, iv), plain);

    for (std::string text : {std::string(), std::string("a"), std::string(15, 'x'), std::string("{\"uid\":\"合并\"}")}) {
        auto c = Crypto::AesCbcEncrypt(text, key, iv);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->size() % 16, 0u);
        EXPECT_GT(c->size(), text.size());
        EXPECT_EQ(Crypto::AesCbcDecrypt(*c, key, iv), text);
    }
}

TEST(Crypto, AesRejectsBadInput) {
    const std::string key(16, 'k'), iv(16, 'i');
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", "short", iv));
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", key, std::string(17, 'i')));
    EXPECT_FALSE(Crypto::AesCbcDecrypt("not a block", key, iv));
    EXPECT_FALSE(Crypto::AesCbcDecrypt("", key, iv));
    auto c = Crypto::AesCbcEncrypt("hello", key, iv);
    ASSERT_TRUE(c);
    std::string wrongKey(16, 'w');
    auto d = Crypto::AesCbcDecrypt(*c, wrongKey, iv);
    EXPECT_TRUE(!d.has_value() || *d != "hello");  // usually a padding failure
}

TEST(Crypto, Base64) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& [raw, enc] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(raw), enc);
        EXPECT_EQ(Crypto::Base64Decode(enc), raw) << enc;
    }
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "Zm 9v", "=Zm9"}) EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
}

TEST(Crypto, Sha256KnownDigests) {
    EXPECT_EQ(Crypto::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::Sha256Hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(Crypto, UrlEncoding) {
    EXPECT_EQ(Crypto::UrlEncode("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(Crypto::UrlEncode("a b&c=d/e+f?"), "a%20b%26c%3Dd%2Fe%2Bf%3F");
    EXPECT_EQ(Crypto::UrlEncode("合"), "%E5%90%88");
    EXPECT_EQ(Crypto::UrlEncode(Crypto::Base64Encode("\xfb\xff")), "%2B%2F8%3D");
    EXPECT_EQ(Crypto::UrlDecode("a%20b+c%E5%90%88"), "a b c合");
    for (const char* bad : {"%", "%2", "%zz", "abc%4"}) EXPECT_FALSE(Crypto::UrlDecode(bad)) << bad;
}
