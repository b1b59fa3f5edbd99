/*
 * Builds a shop offer from its settings and turns date texts into epoch milliseconds. The
 * constructor passes both date texts to parseDate, which walks the text once with a DateScanner,
 * returns NaN at the first piece that does not fit, and hands year, month and day to
 * daysFromCivil. NaN also stands for a missing expiry in _expireIn; test for it with std::isnan,
 * since NaN equals nothing, itself included.
 */
#include "socialTemplate/resources/behaviors/MonetizationBehavior.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

namespace {
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so January and February count to the year before and the leap day
    // comes last. 1970-01-01 gives year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: January of year 0
    // arrives as -1 and must land in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Five months from March on span 153 days; 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Forward-only cursor over a text it does not own, so that text must outlive it. At the end peek
// gives '\0', which makes the digit tests stop without a bounds check of their own.
class DateScanner {
public:
    explicit DateScanner(std::string_view text) : _text(text) {}
    bool atEnd() const { return _i >= _text.size(); }
    char peek() const { return atEnd() ? '\0' : _text[_i]; }
    bool accept(char c) {
        if (peek() != c) return false;
        ++_i;
        return true;
    }
    // Between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& out) {
        int count = 0;
        out = 0;
        // Digits beyond maxDigits stay unread, so a three-digit day fails at the next separator or
        // at the end check.
        while (count < maxDigits && std::isdigit(static_cast<unsigned char>(peek()))) {
            out = out * 10 + (_text[_i++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
    double fraction() {
        double value = 0;
        double scale = 0.1;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value += (_text[_i++] - '0') * scale;
            scale /= 10;
        }
        return value;
    }

private:
    std::string_view _text;
    std::size_t _i = 0;
};
}  // namespace

double MonetizationBehavior::parseDate(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Both ends are trimmed by now; a trailing blank would otherwise be taken for the start of a
    // time part.
    DateScanner scan(text);
    int year = 0;
    int month = 0;
    int day = 0;
    int first = 0;
    if (!scan.number(1, 4, first)) return NOT_A_NUMBER;
    const bool yearFirst = text.size() > 4 && (text[4] == '-' || text[4] == '/');
    if (yearFirst) {
        const char separator = text[4];
        year = first;
        if (!scan.accept(separator) || !scan.number(1, 2, month) || !scan.accept(separator) || !scan.number(1, 2, day))
            return NOT_A_NUMBER;
    } else {
        month = first;
        if (!scan.accept('/') || !scan.number(1, 2, day) || !scan.accept('/') || !scan.number(4, 4, year))
            return NOT_A_NUMBER;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) return NOT_A_NUMBER;

    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0;
    int zoneMinutes = 0;
    if (scan.accept('T') || scan.accept(' ')) {
        if (!scan.number(2, 2, hour) || !scan.accept(':') || !scan.number(2, 2, minute)) return NOT_A_NUMBER;
        if (scan.accept(':')) {
            if (!scan.number(2, 2, second)) return NOT_A_NUMBER;
            if (scan.accept('.')) fraction = scan.fraction();
        }
        if (hour > 23 || minute > 59 || second > 59) return NOT_A_NUMBER;
        scan.accept(' ');
        if (scan.accept('Z')) {
        } else if (scan.peek() == '+' || scan.peek() == '-') {
            // The comma expression consumes the '+' and yields 1.
            const int sign = scan.accept('-') ? -1 : (scan.accept('+'), 1);
            int zoneHours = 0;
            int zoneMins = 0;
            if (!scan.number(2, 2, zoneHours)) return NOT_A_NUMBER;
            // Colon and minutes are both optional: "+02:30", "+0230" and "+02" are all accepted.
            scan.accept(':');
            scan.number(0, 2, zoneMins);
            zoneMinutes = sign * (zoneHours * 60 + zoneMins);
        }
    }
    if (!scan.atEnd()) return NOT_A_NUMBER;
    const double days = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    // A zone ahead of UTC is subtracted: 2020-01-01T00:30+02:00 becomes 22:30 UTC on 2019-12-31.
    const double seconds = days * 86400 + hour * 3600 + minute * 60 + second - zoneMinutes * 60;
    return seconds * 1000 + std::floor(fraction * 1000);
}

MonetizationBehavior::MonetizationBehavior(const Value& settings, std::weak_ptr<ResourceDescription> owner)
    : _owner(std::move(owner)),
      _order(BehaviorReader::integer(settings, "order", 1)),
      _popupTypeId(BehaviorReader::text(settings, "popupTypeId", "timeOfferPopup")),
      _bestDeal(BehaviorReader::boolean(settings, "bestDeal", false)),
      _bonusDescription(BehaviorReader::optionalText(settings, "bonusDescription")),
      _key(BehaviorReader::text(settings, "key")),
      _popupHeader(BehaviorReader::optionalText(settings, "popupHeader")),
      _popupMessage(BehaviorReader::optionalText(settings, "popupMessage")),
      _popupTip(BehaviorReader::optionalText(settings, "popupTip")),
      _amount(BehaviorReader::number(settings, "amount", 1)),
      _discount(BehaviorReader::number(settings, "discount", 0)),
      _option(BehaviorReader::text(settings, "option")),
      _expireIn(BehaviorReader::number(settings, "expireIn", NOT_A_NUMBER)) {
    const Value* start = settings.find("startDate");
    const Value* end = settings.find("endDate");
    // One date without the other leaves both unset, so a set _startDate implies a set _endDate.
    if (start && end && start->isString() && end->isString() && !start->string().empty() && !end->string().empty()) {
        _startDate = parseDate(start->string());
        _endDate = parseDate(end->string());
    }
    if (const Value* pack = settings.find("pack"); pack && !pack->isNullish())
        _packList = std::make_shared<TypeValueList>(*pack);
}

// Either limit is enough: an expiry that is a number, or a start date, which the constructor sets
// only in a pair.
bool MonetizationBehavior::isTimeLimitedOffer() const noexcept { return !std::isnan(_expireIn) || _startDate.has_value(); }

}  // namespace vortalis
