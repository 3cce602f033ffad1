#pragma once

#include "engine/core/EnumTraits.h"

// The game's sounds; each name is its clip under "Sounds/", so a renamed member plays nothing.
enum class AudioName {
    BGM_Chapter1 = 0,
    BGM_Chapter2 = 1,
    BGM_Chapter3 = 2,
    ReceiveProduct_Default = 3,
    ReceiveProduct_Luckey = 4,
    EarnCoin = 5,
    GachaOpen = 6,
    UnlockBox = 7,
    Product_Click = 8,
    Product_Upgrade = 9,
    Button_Default = 10,
    ShowUI = 11,
    HideUI = 12,
};
TINDLEBY_ENUM(AudioName, BGM_Chapter1, BGM_Chapter2, BGM_Chapter3, ReceiveProduct_Default, ReceiveProduct_Luckey,
              EarnCoin, GachaOpen, UnlockBox, Product_Click, Product_Upgrade, Button_Default, ShowUI, HideUI)
