/*
 * Turns balances into label text, holds them to their limits and decides reinforcement rolls. The
 * displays read PlayerInfor again every frame, so a change in balance needs no notification.
 * ItemUpgrade only draws the number; RollSucceeds holds the rule and gives the same answer for the
 * same draw.
 */
#include "economy/MoneyUnitControl.h"

#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "platform/util/Random.h"
#include "records/Records.h"

void maxValueController::Update() {
    if (PlayerInfor::Money > MaxMoney) PlayerInfor::Money = MaxMoney;
    if (PlayerInfor::Diamond > MaxDia) PlayerInfor::Diamond = MaxDia;
}

std::string MoneyUnitControl::FormatNumber(std::int64_t num) {
    // Below 10^11 every quotient has at most 11 significant digits, so the double division and
    // the formatter's 15-digit reading give exactly the decimal quotient before it is rounded.
    const double n = double(num);
    // Integer division drops the remainder here, while the shortened forms below round:
    // 1,999,999,999,999 gives "1,999 B", but 999,999 gives "1000k".
    if (num > 99999999999) return gg::FormatGrouped(num / 1000000000) + " B";
    if (num >= 10000000000) return gg::FormatFixed(n / 1e9, 1) + " B";
    if (num > 99999999) return gg::FormatFixed(n / 1e6, 2) + "M";
    if (num > 999999) return gg::FormatFixed(n / 1e6, 3) + "M";
    if (num > 99999) return gg::FormatFixed(n / 1e3, 2) + "k";
    if (num >= 10000) return gg::FormatFixed(n / 1e3, 3) + "k";
    return gg::FormatGrouped(num);
}

void Money::Update() {
    MoneyC = PlayerInfor::Money;
    if (auto* t = GetComponent<gg::Text>()) t->text = MoneyUnitControl::FormatNumber(MoneyC);
}

void Diamond::Update() {
    Diamon = PlayerInfor::Diamond;
    if (auto* t = GetComponent<gg::Text>()) t->text = gg::FormatDecimal(Diamon);
}

float MoneyUnitControl::ReturnProbForRein(int n) {
    if (n < 5) return 1.0f;
    switch (n) {
        case 5: return 0.9f;
        case 6: return 0.85f;
        case 7: return 0.8f;
        case 8: return 0.7f;
        case 9: return 0.6f;
        default: return 0.5f;
    }
}

bool MoneyUnitControl::RollSucceeds(int grade, int k) {
    // At level 5, 1 - 0.9f comes out slightly above 0.1, so draw 10 fails and 11 to 99 succeed: 89
    // draws in 100.
    const float miss = 1.0f - ReturnProbForRein(grade);
    return double(k) * 0.01 >= double(miss);
}

bool MoneyUnitControl::ItemUpgrade(int grade) {
    gg::Random r;
    return RollSucceeds(grade, r.RangeInclusive(0, 99));
}
