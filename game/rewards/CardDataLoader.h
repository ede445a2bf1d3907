#pragma once
// The flop cards' faces: one CardInfo per card type, with its picture and its English text (a format
// text filled with `count` when the count is above 0).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CardType : int32_t { Puzzle = 0, Kennel = 1, Spin1 = 2, Spin3 = 3, AutoMerge = 4, CrazyMode = 5 };
inline constexpr int32_t kCardTypeCount = 6;

struct CardInfo {
    CardType type = CardType::Puzzle;
    std::string sprite;
    std::string text;
    int32_t count = 0;
};

class CardDataLoader {
public:
    // The faces the game ships with, one per type in type order.
    static std::vector<CardInfo> DefaultDatas();

    std::vector<CardInfo> datas = DefaultDatas();

    // The first face of the type; none (and a log line) when the list has none.
    const CardInfo* GetInfoByType(CardType type) const;
    // The card's text in the player's language.
    static std::string ShownText(const CardInfo& info);
    // Draws on the lucky-draw cards are not counted anywhere yet.
    static void SendNetInfo(CardType type);
};
