/*
 * Reads a level's XML and builds the playing board from it. loadDocument parses the text,
 * createLevel fills the engine's settings with cells, edges, areas and generators, and
 * checkPlayable with checkGemTable refuses boards on which no move could come up. Sizes are
 * settled first, then cells are placed, since edges and control points depend on the placed cells
 * and areas on the edges. Sorting comes last, because the error messages count elements in file
 * order. Bad level data ends in a LevelError, which for most checks is thrown through fail.
 */
#include "minigames/match3/data/LevelParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Area.h"
#include "minigames/match3/managers/objects/BlockFactory.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/Path.h"
#include "minigames/match3/matchingRules/Default.h"
#include "minigames/match3/matchingRules/VerticalAndHorizontalStrict.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

namespace {

// The cell size the level units are laid out for; the game's 64 px cells scale from it.
constexpr double LEVEL_CELL_SIZE = 59;
// Level units are expected from 0 to 1000: the extremes start from the far ends.
constexpr double SMALLEST_START = 1000;
constexpr double LARGEST_START = 0;
// Far beyond any level's coordinates, and safely inside what a double and an int hold.
constexpr long long MAX_LEVEL_COORDINATE = 1000000000;

// The leading integer of a text ([+-]digits), as parseInt reads it.
std::optional<long long> leadingInteger(const char* text) {
    // Reading stops at the first character that is no digit: "12px" gives 12, "3.7" gives 3, and
    // "px" gives nothing.
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        // Checked after each digit, so value is at most ten times MAX_LEVEL_COORDINATE when it is
        // next multiplied by 10, and a long text of digits cannot overflow it.
        if (value > MAX_LEVEL_COORDINATE * 10) return std::nullopt;
    }
    return negative ? -value : value;
}

// The leading decimal number of a text ([+-]digits[.digits][e[+-]digits]), as parseFloat reads it.
std::optional<double> leadingNumber(const char* text) {
    // The scan marks out the accepted characters and leaves the conversion to strtod. "0x10"
    // therefore reads as 0, and words such as "inf" or "nan", which strtod itself would take, give
    // nothing.
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* begin = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    }
    if (!digits) return std::nullopt;
    // An exponent counts only when a digit follows it: "2e3" reads as 2000, while "2e" and "2em"
    // read as 2.
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (std::isdigit(static_cast<unsigned char>(*exponent))) {
            p = exponent;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
    }
    const std::string number(begin, p);
    const double value = std::strtod(number.c_str(), nullptr);
    // An exponent too large for a double, as in "1e999", comes back as infinity and counts as no
    // number.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The index counts from 0 and is shown from 1: index 2 of an element named node with id 7 gives
// "<node> #3 (id 7)".
std::string describe(const pugi::xml_node& element, std::size_t index) {
    std::string text = "<" + std::string(element.name()) + "> #" + std::to_string(index + 1);
    if (auto id = element.attribute("id")) text += " (id " + std::string(id.value()) + ")";
    return text;
}

// The leading integer of a required attribute; nothing when it is missing or out of range.
std::optional<long long> requiredInteger(const pugi::xml_node& element, const char* attribute) {
    const pugi::xml_attribute value = element.attribute(attribute);
    const auto number = value ? leadingInteger(value.value()) : std::nullopt;
    // leadingInteger lets through values up to ten times the limit, so the range is narrowed here,
    // for both signs.
    if (!number || std::llabs(*number) > MAX_LEVEL_COORDINATE) return std::nullopt;
    return number;
}

// The value is quoted only if the attribute is there, which tells a missing attribute from an
// unreadable or out-of-range one.
std::string missingInteger(const pugi::xml_node& element, std::size_t index, const char* attribute) {
    const pugi::xml_attribute value = element.attribute(attribute);
    return describe(element, index) + " needs an integer " + attribute +
           (value ? ", not \"" + std::string(value.value()) + "\"" : "");
}

std::string pointText(const engine::Point& p) {
    return "(" + engine::Value(p.x).toText() + ", " + engine::Value(p.y).toText() + ")";
}

// The cell next to `from` along one axis and direction, joined to it by an edge that lets gems
// swap and match, and able to hold a gem; none when there is no such cell.
const Node* nextInLine(const Node& from, bool alongX, int direction) {
    const Node* nearest = nullptr;
    double nearestDistance = 0;
    for (const Path* edge : from.paths()) {
        if (!edge->swapAndMatch()) continue;
        // The edge may hold `from` at either end; the other end is the candidate.
        const Node* other = edge->node1() == &from ? edge->node2() : edge->node1();
        if (!other || other == &from || other->dontFill()) continue;
        const engine::Point &p = from.position(), &q = other->position();
        const double along = alongX ? q.x - p.x : q.y - p.y;
        const double across = alongX ? q.y - p.y : q.x - p.x;
        // An exact comparison with 0 works because createLevel rounds positions to whole numbers.
        // The sign test drops cells that lie behind the chosen direction.
        if (across != 0 || along * direction <= 0) continue;
        // Several edges can lead the same way, for instance one that skips over a cell; the
        // closest cell is the next in line.
        if (!nearest || std::abs(along) < nearestDistance) {
            nearest = other;
            nearestDistance = std::abs(along);
        }
    }
    return nearest;
}

// How many cells a straight run through `cell` along one axis can hold when `partner`, the
// cell it swaps with, holds another gem.
int runThrough(const Node& cell, const Node& partner, bool alongX, int enough) {
    // The cell itself counts as 1, since it receives the swapped gem. The walk then goes both ways
    // and stops once `enough` is reached: with 3 wanted and two cells on the first side, the
    // second side is not walked.
    int length = 1;
    for (int direction : {-1, 1}) {
        const Node* at = &cell;
        while (length < enough) {
            at = nextInLine(*at, alongX, direction);
            // After the swap the partner holds the other gem, so a run can neither include it nor
            // pass through it.
            if (!at || at == &partner || at == &cell) break;
            ++length;
        }
    }
    return length;
}

// "integer, stored unsigned": a negative id wraps as a 32-bit value does.
std::uint32_t unsignedId(const pugi::xml_attribute& attribute) {
    // The cast keeps the low 32 bits: "-1" becomes 4294967295 and "4294967296" becomes 0. A
    // missing or unreadable id also counts as 0, so two cells without ids clash and are refused as
    // a repeat.
    const auto number = attribute ? leadingInteger(attribute.value()) : std::nullopt;
    return number ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(*number)) : 0;
}

// Board order: the larger x first, then the smaller y (mirrored and bottom-to-top reverse them).
struct PositionOrder {
    bool top2bottom;
    bool mirrored;
    // With top2bottom set and mirrored not, (0,0), (64,64), (64,0) sort to (64,0), (64,64), (0,0).
    // Equal places give false both ways, as the sort requires of its comparison.
    bool operator()(const Node* a, const Node* b) const {
        const engine::Point &p = a->position(), &q = b->position();
        if (p.x != q.x) return mirrored ? p.x < q.x : p.x > q.x;
        if (p.y != q.y) return top2bottom ? p.y < q.y : p.y > q.y;
        return false;
    }
};

// Position is the main key although it is sorted second: a stable sort keeps the earlier order,
// higher id first, among elements in the same place. Swapping the two calls would make the id the
// main key. `get` turns a list element into a Node pointer, so lists of shared and of raw pointers
// both work.
template <class List, class Get>
void sortByIdThenPosition(List& list, const PositionOrder& order, Get get) {
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return get(a)->id() > get(b)->id(); });
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return order(get(a), get(b)); });
}

// Gives a pointer the list goes on owning, or nullptr for an unknown id. Ids are unique once the
// cells are read, so the first hit is the only one.
Node* findCell(const NodeList& nodes, std::uint32_t id) {
    for (const NodePtr& node : nodes)
        if (node->id() == id) return node.get();
    return nullptr;
}

}  // namespace

// Returns the error instead of throwing it. An empty source name is left out together with its
// space, giving "Level file refused: ...".
LevelError LevelParser::refusal(std::string_view sourceName, const std::string& what) {
    return LevelError("Level file " + (sourceName.empty() ? std::string() : std::string(sourceName) + " ") + "refused: " + what);
}

// Does not return, so code after a failed check may rely on the checked condition, such as a
// pointer being set.
void LevelParser::fail(const std::string& what) const { throw refusal(_sourceName, what); }

// Works on the lists that createLevel fills, so it has to run after it. It asks whether the
// board's shape allows a group at all, not whether the gems lying on it offer a move.
void LevelParser::checkPlayable(IEngineSettings& settings) const {
    if (settings.pathsList().empty()) fail("<edges> lists no edge, so gems can neither fall nor be swapped");
    const IMatchingRules* rules = settings.matchingRules().get();
    // typeid compares the exact class, so a rule derived from Default would pass this test.
    if (!rules || typeid(*rules) == typeid(Default))
        fail("its matching rule (the graph rule \"" + std::string(RULE_QUENLITH) +
             "\") never makes a group, so the board could never offer a move");
    // At least 1, so that the run lengths below are compared with a sensible size.
    const int groupSize = std::max(1, static_cast<int>(settings.minimumGroupSize()));
    bool moveShape = false;
    for (const PathPtr& edge : settings.pathsList()) {
        const Node *a = edge->node1(), *b = edge->node2();
        if (moveShape) break;
        // A swap needs a gem at both ends, so edges to cells that are not filled, and edges not
        // marked for swapping, cannot produce a move.
        if (!edge->swapAndMatch() || !a || !b || a->dontFill() || b->dontFill()) continue;
        // Each end is tried as the cell that receives the gem, along rows and columns, with the
        // opposite end barred from the run. One run that is long enough settles the question for
        // the whole board.
        for (bool alongX : {true, false})
            moveShape = moveShape || runThrough(*a, *b, alongX, groupSize) >= groupSize ||
                        runThrough(*b, *a, alongX, groupSize) >= groupSize;
    }
    if (!moveShape)
        fail("no swap across an edge (enabled=\"false\") can line up " + std::to_string(groupSize) +
             " gems in a row or column, so the board could never offer a move");
    checkGemTable(settings);
}

void LevelParser::checkGemTable(IEngineSettings& settings) const {
    // The gem table is known only to a BlockFactory; with another kind of factory the count is
    // skipped.
    const auto* factory = dynamic_cast<const BlockFactory*>(settings.blockFactory().get());
    if (!factory) return;
    const long long groupSize = std::max(1, static_cast<int>(settings.minimumGroupSize()));
    const auto types = static_cast<long long>(factory->drawnMatchTypes().size());
    // Example: with groups of 3 and 5 match types, 10 gems can be two of each type, so 10 cells
    // are refused. With 11, some type must have at least three, and the level passes.
    long long gems = 0;
    for (const NodePtr& cell : settings.nodesList()) gems += cell && !cell->dontFill() ? 1 : 0;
    // With no more gems than (group size - 1) per match type, a fill can leave every type short
    // of a group; the no-moves shuffle only rearranges those gems, so it would never end.
    if (types > 0 && gems <= (groupSize - 1) * types)
        fail("its " + std::to_string(gems) + " cells that hold gems are too few for the " + std::to_string(types) +
             " match types of the gem table: a fill may hold fewer than " + std::to_string(groupSize) +
             " gems of every type, and no shuffle then offers a move (it takes more than " +
             std::to_string((groupSize - 1) * types) + ")");
}

// pugixml's load_buffer parses a copy of the text, so the caller's buffer need not outlive the
// document. A parse failure is reported with pugixml's own description and the offset where it
// stopped.
std::unique_ptr<pugi::xml_document> LevelParser::loadDocument(std::string_view text, std::string_view sourceName) {
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (!result)
        throw LevelError("Level file " + std::string(sourceName) + " is not well-formed XML: " + result.description() +
                         " at offset " + std::to_string(result.offset));
    return document;
}

// Fills the engine's settings and the passed minigameSettings together. BLOCK_WIDTH and
// BLOCK_HEIGHT must come in unscaled, since they are multiplied and written back here. A refusal
// can come after some of this is written, so after an exception neither record describes a
// complete board.
void LevelParser::createLevel(const pugi::xml_document* mapXML, IGameEngine& engine, MinigameSettings& minigameSettings,
                              bool top2bottom, bool mirrored, int width, int height) const {
    if (!mapXML) throw LevelError(LEVEL_NOT_LOADED);
    const pugi::xml_node map = mapXML->child("map");
    if (!map) fail("no root element <map>");
    IEngineSettings* settings = engine.engineSettings();
    if (!settings) throw Match3Error("LevelParser: the engine has no settings record");

    // Scale from level units to pixels. It stays 1 unless the strict rule is named: a cell width
    // of 118 then gives fx = 118 / 59 = 2.
    double fx = 1, fy = 1;
    const std::string_view rule = map.attribute("matchingRule").value();
    if (rule == RULE_QUENLITH) {
        settings->setMatchingRules(std::make_shared<Default>());
    } else if (rule == RULE_STRICT_MATCH3) {
        settings->setMatchingRules(std::make_shared<VerticalAndHorizontalStrict>());
        // Only ever raised here. With another rule, or none, the flag keeps the value it had, and
        // that value decides about the grid rounding below.
        settings->setFLAG_gridMode(true);
        fx = width / LEVEL_CELL_SIZE;
        fy = height / LEVEL_CELL_SIZE;
    } else if (!rule.empty()) {
        // A misspelt rule is no rule the level's author meant; played as if none were named, it
        // would match by whatever rule the set-up left, at the wrong scale.
        fail("matchingRule \"" + std::string(rule) + "\" is no rule of the game (\"" + std::string(RULE_STRICT_MATCH3) +
             "\" or \"" + std::string(RULE_QUENLITH) + "\")");
    }
    // No rule named: the rule the board set-up installed stays (the strict one, in the game and
    // headless alike), on the file's own scale.

    NodeList& nodes = settings->nodesList();
    std::vector<PathPtr>& paths = settings->pathsList();
    std::vector<AreaPtr>& areas = settings->areasList();
    // The settings may still hold an earlier board, whose cells and edges must not mix with the
    // new ones.
    nodes.clear();
    paths.clear();
    areas.clear();

    const pugi::xml_node size = map.child("size");
    if (!size) fail("<map> has no <size>");
    const auto sizeWidth = leadingNumber(size.attribute("width").value());
    const auto sizeHeight = leadingNumber(size.attribute("height").value());
    if (!sizeWidth || !sizeHeight) fail("<size> needs a numeric width and height");
    minigameSettings.BOARD_WIDTH = *sizeWidth * fx;
    minigameSettings.BOARD_HEIGHT = *sizeHeight * fy;
    // Written as a negated range so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(minigameSettings.BOARD_WIDTH > 0 && minigameSettings.BOARD_WIDTH <= MAX_BOARD_SPAN &&
          minigameSettings.BOARD_HEIGHT > 0 && minigameSettings.BOARD_HEIGHT <= MAX_BOARD_SPAN))
        fail("<size> gives a board of " + std::to_string(minigameSettings.BOARD_WIDTH) + " x " +
             std::to_string(minigameSettings.BOARD_HEIGHT) + " px; each side must be above 0 and at most " +
             std::to_string(static_cast<long long>(MAX_BOARD_SPAN)));
    // Rounded down to whole pixels. A cell smaller than one pixel becomes 0, which grid mode
    // refuses below before dividing by it.
    minigameSettings.BLOCK_WIDTH = std::floor(minigameSettings.BLOCK_WIDTH * fx);
    minigameSettings.BLOCK_HEIGHT = std::floor(minigameSettings.BLOCK_HEIGHT * fy);
    settings->setBlockWidth(minigameSettings.BLOCK_WIDTH);
    settings->setBlockHeight(minigameSettings.BLOCK_HEIGHT);

    if (settings->FLAG_gridMode()) {
        if (!(minigameSettings.BLOCK_WIDTH > 0 && minigameSettings.BLOCK_HEIGHT > 0))
            fail("the cell size comes out at " + std::to_string(minigameSettings.BLOCK_WIDTH) + " x " +
                 std::to_string(minigameSettings.BLOCK_HEIGHT) + " px; a grid needs cells above 0");
        // The board grows to a whole number of cells: 1000 px with cells of 118 px makes 8.47
        // columns, rounded up to 9, and so a width of 1062.
        const double columns = std::ceil(minigameSettings.BOARD_WIDTH / minigameSettings.BLOCK_WIDTH);
        const double rows = std::ceil(minigameSettings.BOARD_HEIGHT / minigameSettings.BLOCK_HEIGHT);
        minigameSettings.BOARD_WIDTH = columns * minigameSettings.BLOCK_WIDTH;
        minigameSettings.BOARD_HEIGHT = rows * minigameSettings.BLOCK_HEIGHT;
    }
    settings->setBoardWidth(minigameSettings.BOARD_WIDTH);
    settings->setBoardHeight(minigameSettings.BOARD_HEIGHT);

    // Cells, in file order.
    double smallestX = SMALLEST_START, smallestY = SMALLEST_START;
    double largestX = LARGEST_START, largestY = LARGEST_START;
    std::size_t index = 0;
    // Maps each id to the index of the element that used it first, so that a repeat can name both
    // elements.
    std::unordered_map<std::uint32_t, std::size_t> cellIds;
    // Descriptions by cell index, kept for the placement check, which runs when the XML elements
    // are no longer at hand. They match `nodes` only while that list is in file order.
    std::vector<std::string> cellElements;
    for (const pugi::xml_node& element : map.child("nodes").children()) {
        // Comments and stray text are skipped without being counted, so the number in a message is
        // the element's place among the elements.
        if (element.type() != pugi::node_element) continue;
        auto node = std::make_shared<Node>(top2bottom);
        node->setId(unsignedId(element.attribute("id")));
        const auto levelX = requiredInteger(element, "x");
        if (!levelX) fail(missingInteger(element, index, "x"));
        const auto levelY = requiredInteger(element, "y");
        if (!levelY) fail(missingInteger(element, index, "y"));
        const double x = static_cast<double>(*levelX), y = static_cast<double>(*levelY);
        // emplace leaves an existing entry alone, so `at` points to the first cell with this id.
        if (const auto [at, added] = cellIds.emplace(node->id(), index); !added)
            fail(describe(element, index) + " repeats the cell id of <" + element.name() + "> #" + std::to_string(at->second + 1));
        cellElements.push_back(describe(element, index));
        node->setPosition({x, y});
        // The flags are compared as exact text: another spelling, such as "True" or "1", has no
        // effect and leaves the cell's default.
        if (std::string_view(element.attribute("generator").value()) == "true") node->makeGenerator();
        node->setEngine(&engine);
        if (std::string_view(element.attribute("visible").value()) == "false") node->setVisible(false);
        if (std::string_view(element.attribute("flyThrough").value()) == "true") node->setDontFill(true);
        const std::string_view predefined = element.attribute("predefinedBlock").value();
        if (!predefined.empty()) node->setPredefinedType(std::string(predefined));
        smallestX = std::min(smallestX, x);
        smallestY = std::min(smallestY, y);
        largestX = std::max(largestX, x);
        largestY = std::max(largestY, y);
        nodes.push_back(std::move(node));
        ++index;
    }
    if (nodes.empty()) fail("<nodes> lists no cell");

    // Positions: the extremes land on 0 and on the board's span.
    const double spanX = largestX - smallestX, spanY = largestY - smallestY;
    // The placement below divides by both spans, so a level with a single column, or a single row,
    // is refused here.
    if (!(spanX > 0)) fail("the cells do not spread out along x (span " + std::to_string(spanX) + "); no position can be computed");
    if (!(spanY > 0)) fail("the cells do not spread out along y (span " + std::to_string(spanY) + "); no position can be computed");
    // Two cells in one place would hold two gems that every search sees as one cell.
    std::map<std::pair<double, double>, std::size_t> places;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& node = *nodes[i];
        const engine::Point p = node.position();
        // Example: with x running from 100 to 500 on a board 640 wide, a cell at 300 goes to
        // ceil(200 / 400 * 640) = 320.
        node.setPosition({std::ceil((p.x - smallestX) / spanX * minigameSettings.BOARD_WIDTH),
                          std::ceil((p.y - smallestY) / spanY * minigameSettings.BOARD_HEIGHT)});
        // Tested after rounding, because different level coordinates can meet there: with a span
        // of 1000 on a board of 100 px, x = 1 and x = 2 both round up to 1. The doubles serve well
        // as keys, being whole numbers by now.
        const auto [at, added] = places.emplace(std::make_pair(node.position().x, node.position().y), i);
        if (!added)
            fail(cellElements[i] + " lands on the place of " + cellElements[at->second] + ", " + pointText(node.position()));
    }

    // Called once the cells have their final positions.
    if (!settings->gridHelper().init(&nodes)) fail("the cells make a grid too large to hold");

    // Control points: placed like the cells, without rounding up.
    std::vector<std::pair<long long, engine::Point>> controlPoints;
    for (const pugi::xml_node& element : map.child("controlPoints").children()) {
        if (element.type() != pugi::node_element) continue;
        const auto id = leadingInteger(element.attribute("id").value());
        const auto x = leadingNumber(element.attribute("x").value());
        const auto y = leadingNumber(element.attribute("y").value());
        // An incomplete control point is passed over rather than refused, unlike a cell. Its id is
        // kept as a full integer, not wrapped to 32 bits.
        if (!id || !x || !y) continue;
        controlPoints.emplace_back(*id, engine::Point{(*x - smallestX) / spanX * minigameSettings.BOARD_WIDTH,
                                                      (*y - smallestY) / spanY * minigameSettings.BOARD_HEIGHT});
    }

    // Edges, in file order.
    index = 0;
    std::unordered_map<std::uint32_t, std::size_t> edgeIds;
    for (const pugi::xml_node& element : map.child("edges").children()) {
        if (element.type() != pugi::node_element) continue;
        // Finds the cell an attribute names. The result is never null, since a missing attribute
        // or an unknown id throws through fail.
        auto cellNamed = [&](const char* attribute) {
            const pugi::xml_attribute value = element.attribute(attribute);
            if (!value) fail(describe(element, index) + " has no " + attribute);
            Node* cell = findCell(nodes, unsignedId(value));
            if (!cell) fail(describe(element, index) + " names unknown cell " + value.value() + " as " + attribute);
            return cell;
        };
        Node* a = cellNamed("nodeA");
        Node* b = cellNamed("nodeB");
        if (a == b) fail(describe(element, index) + " joins cell " + std::to_string(a->id()) + " to itself");
        auto path = std::make_shared<Path>();
        // A missing id counts as 0, so at most one edge of a level can go without.
        path->setId(unsignedId(element.attribute("id")));
        // The move finder keys its edges by id.
        if (const auto [at, added] = edgeIds.emplace(path->id(), index); !added)
            fail(describe(element, index) + " repeats the edge id of <" + element.name() + "> #" + std::to_string(at->second + 1));
        path->setEngine(&engine);
        path->setNodes(a, b);
        // Three cases: "true" activates the edge, "false" marks it for swapping and matching, and
        // a missing or different value does neither.
        const std::string_view enabled = element.attribute("enabled").value();
        if (enabled == "true") path->activate();
        if (std::string_view(element.attribute("visible").value()) == "false") path->setVisible(false);
        if (enabled == "false") path->setSwapAndMatch(true);
        // node1 becomes the upper end.
        const bool firstIsLower = top2bottom ? path->node1()->position().y > path->node2()->position().y
                                             : path->node1()->position().y < path->node2()->position().y;
        // Which end is upper depends on the direction: for ends at y = 0 and y = 64, node1 is the
        // one at 0 when top2bottom is set and the one at 64 otherwise. Ends at equal height keep
        // the file's order. This needs the final positions, so edges are read after placement.
        if (firstIsLower) path->swapNodes();
        path->node1()->addNeighbour(path->node2());
        path->node2()->addNeighbour(path->node1());
        // The first control point with this id is used; an id that matches none leaves the edge
        // without one.
        if (const auto controlId = leadingInteger(element.attribute("controlPoint").value())) {
            for (const auto& [id, point] : controlPoints) {
                if (id == *controlId) {
                    path->setControlPoint(point);
                    break;
                }
            }
        }
        paths.push_back(std::move(path));
        ++index;
    }

    // Areas: n edge references followed by n cell references.
    index = 0;
    for (const pugi::xml_node& element : map.child("areas").children()) {
        if (element.type() != pugi::node_element) continue;
        auto area = std::make_shared<Area>();
        area->setId(static_cast<std::uint32_t>(leadingInteger(element.attribute("id").value()).value_or(0)));
        area->setEngine(&engine);
        std::vector<pugi::xml_node> references;
        for (const pugi::xml_node& child : element.children())
            if (child.type() == pugi::node_element) references.push_back(child);
        // Reference k is paired with reference k + n: of 8 children, 0 to 3 name edges and 4 to 7
        // the cells that go with them. With an odd number the last child is not read.
        const std::size_t n = references.size() / 2;
        for (std::size_t k = 0; k < n; ++k) {
            const pugi::xml_attribute edgeId = references[k].attribute("id");
            const pugi::xml_attribute cellId = references[k + n].attribute("id");
            if (!edgeId || !cellId) fail(describe(element, index) + " has a reference without an id");
            Path* edge = nullptr;
            for (const PathPtr& candidate : paths) {
                if (candidate->id() == unsignedId(edgeId)) {
                    edge = candidate.get();
                    break;
                }
            }
            if (!edge) fail(describe(element, index) + " names unknown edge " + edgeId.value());
            Node* cell = findCell(nodes, unsignedId(cellId));
            if (!cell) fail(describe(element, index) + " names unknown cell " + cellId.value());
            // Turns the edge so that the paired cell becomes node1. This can undo the
            // upper-end-first order set above, and an edge listed by several areas keeps the turn
            // of the last one.
            if (edge->node2() == cell) edge->swapNodes();
            // A raw pointer: the edge stays owned by the paths list, which has to keep it for as
            // long as the area is used.
            area->descriptionPaths().push_back(edge);
        }
        areas.push_back(std::move(area));
        ++index;
    }

    // Orders and generators.
    const PositionOrder order{top2bottom, mirrored};
    NodeList& generators = settings->generatorsList();
    generators.clear();
    // File order ends here, so checks that use an element's index belong above this line.
    sortByIdThenPosition(nodes, order, [](const NodePtr& node) { return node.get(); });
    for (const NodePtr& node : nodes) {
        sortByIdThenPosition(node->editNeighbours(), order, [](Node* neighbour) { return neighbour; });
        bool anythingAbove = false;
        for (const Node* neighbour : node->neighbours()) anythingAbove = anythingAbove || node->hasAbove(*neighbour);
        // A cell that hasAbove gives no neighbour for has no cell to be fed from, so it becomes a
        // generator even if the file does not say so. Cells the file marks are generators wherever
        // they lie.
        if (node->isGenerator() || !anythingAbove) {
            node->makeGenerator();
            generators.push_back(node);
        }
    }
    sortByIdThenPosition(generators, order, [](const NodePtr& node) { return node.get(); });
}

}  // namespace vortalis
