/*
 * Reads, checks, writes and uses a Huffman dictionary of kHuffmanNodeCount nodes, each a pair of
 * 16-bit children where a value below 256 is a byte and a larger one names node value - 256.
 * fromBytes refuses a tree that cannot be walked from kHuffmanHead, then BuildCodeTable derives
 * two tables: a code per byte value for HuffmanCompress, and a step per node and 4-bit nibble for
 * HuffmanExpand and HuffmanCountSymbols. Bits go least significant first both ways, so a code's
 * first branch is its bit 0. LoadHuffman adds file reading, a chooser fallback and prompts around
 * fromBytes.
 */
#include "vgagraph/huffman.h"

#include "common/safe_write.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A dictionary with more than this behind its nodes is not a dictionary file we should echo.
constexpr size_t kMaxKeptTrailingBytes = 65536;

std::string formatText(const char* format, int a, int b = 0) {
    char text[256];
    // snprintf cuts off anything past 255 characters.
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool isLeaf(uint16_t child) {
    return child < 256;
}

enum class Visit : uint8_t { Unseen, OnPath, Done };

// Walks the tree from the head; the first reason it cannot be walked safely, or "".
std::string checkTree(const std::array<HuffmanNode, kHuffmanNodeCount>& nodes, unsigned node,
                      std::array<Visit, kHuffmanNodeCount>& state) {
    // OnPath marks nodes on the current descent, so meeting one again is a cycle; Done marks
    // finished nodes, so meeting one again means a second parent. A cycle would make the recursive
    // walkCodes never end.
    state[node] = Visit::OnPath;
    for (uint16_t child : {nodes[node].child0, nodes[node].child1}) {
        if (isLeaf(child))
            continue;
        // Children from 256 up to kHuffmanMaxChild name nodes; anything above has no node to
        // index.
        if (child > kHuffmanMaxChild)
            return formatText("Node %i of the dictionary points to %i, outside the tree!",
                              int(node), int(child));
        unsigned next = child - 256u;
        if (state[next] == Visit::OnPath)
            return formatText("Node %i of the dictionary leads back to node %i, which leads to it!",
                              int(node), int(next));
        if (state[next] == Visit::Done)
            return formatText("Node %i of the dictionary is reached from two places of the tree!",
                              int(next));
        std::string problem = checkTree(nodes, next, state);
        if (!problem.empty())
            return problem;
    }
    // A node becomes Done only after both subtrees passed, so an empty result from the head covers
    // every reachable node.
    state[node] = Visit::Done;
    return {};
}

void walkCodes(const HuffmanDictionary& dictionary, std::array<HuffmanCode, 256>& codes,
               unsigned node, uint64_t code, uint32_t depth) {
    // depth counts branches from the head to this node's children, so a child of the head gets
    // length 1.
    ++depth;
    const HuffmanNode& here = dictionary.nodes()[node];
    // The bit for this depth sits at position depth - 1; a shift of 64 or more is undefined for
    // uint64_t, so past 64 the bit is 0.
    uint64_t mask = depth <= 64 ? uint64_t(1) << (depth - 1) : 0;
    // A leaf too deep for 64 bits gets no code (and does not spoil a usable one).
    if (isLeaf(here.child0)) {
        if (depth <= kHuffmanMaxCodeLength)
            codes[here.child0] = HuffmanCode{code, depth};
    } else {
        walkCodes(dictionary, codes, here.child0 - 256u, code, depth);
    }
    if (isLeaf(here.child1)) {
        // Example: a leaf reached from the head by child1 and then child0 gets code 1 (bit 0 set,
        // bit 1 clear) with length 2.
        if (depth <= kHuffmanMaxCodeLength)
            codes[here.child1] = HuffmanCode{code | mask, depth};
    } else {
        walkCodes(dictionary, codes, here.child1 - 256u, code | mask, depth);
    }
}

std::optional<Bytes> readFileStart(const fs::path& path, size_t limit) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads at most limit bytes; a shorter file yields fewer, trimmed by gcount.
    Bytes data(limit);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(limit));
    data.resize(size_t(in.gcount()));
    return data;
}

} // namespace

std::optional<HuffmanDictionary> HuffmanDictionary::fromBytes(ByteView data, std::string* problem) {
    auto fail = [&](const std::string& reason) -> std::optional<HuffmanDictionary> {
        if (problem)
            *problem = reason;
        return std::nullopt;
    };
    // Only the node table is required; bytes after it are optional.
    if (data.size() < kHuffmanDictionarySize)
        return fail("Huffman table incomplete!");
    HuffmanDictionary dictionary;
    ByteReader reader(data);
    // Nodes are read in index order, child0 before child1, as 16-bit values in ByteReader's byte
    // order.
    for (HuffmanNode& node : dictionary.m_nodes) {
        node.child0 = reader.u16();
        node.child1 = reader.u16();
    }
    std::array<Visit, kHuffmanNodeCount> state{};
    if (std::string reason = checkTree(dictionary.m_nodes, kHuffmanHead, state); !reason.empty())
        return fail(reason);
    // Trailing bytes up to 65536 are kept so toBytes writes them back; a longer tail is dropped
    // and only the nodes are written.
    if (data.size() - kHuffmanDictionarySize <= kMaxKeptTrailingBytes)
        dictionary.m_trailing.assign(data.begin() + kHuffmanDictionarySize, data.end());
    BuildCodeTable(dictionary);
    return dictionary;
}

Bytes HuffmanDictionary::toBytes() const {
    Bytes out;
    out.reserve(kHuffmanDictionarySize + m_trailing.size());
    ByteWriter writer(out);
    for (const HuffmanNode& node : m_nodes) {
        writer.u16(node.child0);
        writer.u16(node.child1);
    }
    writer.bytes(m_trailing);
    return out;
}

std::vector<int> HuffmanDictionary::unencodableValues() const {
    std::vector<int> values;
    for (int value = 0; value < 256; ++value)
        if (m_codes[size_t(value)].length == 0)
            values.push_back(value);
    return values;
}

void BuildCodeTable(HuffmanDictionary& dictionary) {
    std::array<HuffmanCode, 256> codes{};
    walkCodes(dictionary, codes, kHuffmanHead, 0, 0);
    dictionary.m_codes = codes;

    // Four bits at a time from every node of the tree; nodes off the tree are never reached.
    std::array<bool, kHuffmanNodeCount> reachable{};
    std::vector<unsigned> pending{kHuffmanHead};
    reachable[kHuffmanHead] = true;
    while (!pending.empty()) {
        unsigned node = pending.back();
        pending.pop_back();
        for (uint16_t child : {dictionary.m_nodes[node].child0, dictionary.m_nodes[node].child1}) {
            // Each node is queued at most once, when first found.
            if (!isLeaf(child) && !reachable[child - 256u]) {
                reachable[child - 256u] = true;
                pending.push_back(child - 256u);
            }
        }
    }
    for (unsigned start = 0; start < kHuffmanNodeCount; ++start) {
        if (!reachable[start])
            continue;
        for (unsigned nibble = 0; nibble < 16; ++nibble) {
            HuffmanDictionary::NibbleStep step{};
            unsigned node = start;
            for (unsigned bit = 0; bit < 4; ++bit) {
                const HuffmanNode& here = dictionary.m_nodes[node];
                // Bit 0 of the nibble is taken first, matching the bit order of the codes.
                uint16_t value = (nibble >> bit) & 1 ? here.child1 : here.child0;
                if (isLeaf(value)) {
                    // Each bit yields at most one symbol, so count never exceeds 4; after a symbol
                    // decoding restarts at the head.
                    step.symbols[step.count++] = uint8_t(value);
                    node = kHuffmanHead;
                } else {
                    node = value - 256u;
                }
            }
            // The node reached after the fourth bit, where the next nibble continues; the head
            // when the last bit ended on a leaf.
            step.next = uint8_t(node);
            dictionary.m_steps[start * 16 + nibble] = step;
        }
    }
}

FileDialogRequest graphicsDictionaryDialog() {
    return {"Load graphics dictionary...", "Vgadict.*", "*.WL6",
            "Wolf3D(WL6)|*.WL6|Wolf3D Demo(WL1)|*.WL1|Spear of Destiny(SOD)|*.SOD|Operation "
            "Zusammenkunft(OZ6)|*.OZ6|All files|*.*||"};
}

bool ensureHuffmanLoaded(HuffmanDictionary& dictionary, const fs::path& path, Prompter& prompter,
                         const FileChooser& chooseFile) {
    // Reads nothing when a dictionary is already loaded.
    return dictionary.loaded() || LoadHuffman(dictionary, path, prompter, chooseFile);
}

bool LoadHuffman(HuffmanDictionary& dictionary, const fs::path& path, Prompter& prompter,
                 const FileChooser& chooseFile) {
    // One byte past the kept cap tells a file with too long a tail from one whose tail is exactly
    // the cap.
    constexpr size_t kReadLimit = kHuffmanDictionarySize + kMaxKeptTrailingBytes + 1;
    std::optional<Bytes> data = readFileStart(path, kReadLimit);
    if (!data) {
        // The chooser is tried only when the named file cannot be read; without one the load fails
        // after this message.
        prompter.tell("CTessarandDlg::LoadHuffman(): Couldn't open file:", path.string());
        if (!chooseFile)
            return false;
        FileDialogRequest request = graphicsDictionaryDialog();
        request.title = "Please select the graphics dictionary...";
        std::optional<fs::path> chosen = chooseFile(request);
        if (!chosen)
            return false;
        data = readFileStart(*chosen, kReadLimit);
        if (!data)
            return false;
    }
    if (data->size() < kHuffmanDictionarySize) {
        prompter.tell("File reading error!", "Huffman table incomplete!", PromptIcon::Exclamation);
        return false;
    }
    // A full read means the tail exceeds 65536 bytes; cutting back to the nodes drops it instead
    // of keeping part of it.
    if (data->size() == kReadLimit)
        data->resize(kHuffmanDictionarySize);
    std::string problem;
    std::optional<HuffmanDictionary> read = HuffmanDictionary::fromBytes(*data, &problem);
    if (!read) {
        prompter.tell("Huffman table corrupt!", problem, PromptIcon::Exclamation);
        return false;
    }
    dictionary = std::move(*read);
    dictionary.setLoaded(true);
    // Missing codes only warn: the load still succeeds, and HuffmanCompress refuses such values
    // when they are saved.
    if (std::vector<int> missing = dictionary.unencodableValues(); !missing.empty()) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "The dictionary has no usable code for %i byte values (the first is %i).\n"
                      "Graphics can be loaded with it, but nothing that holds these values can be "
                      "saved!",
                      int(missing.size()), missing.front());
        prompter.tell("Huffman table incomplete!", text, PromptIcon::Exclamation);
    }
    return true;
}

size_t HuffmanExpand(ByteView source, std::span<uint8_t> destination,
                     const HuffmanDictionary& dictionary) {
    if (destination.empty() || source.empty())
        return 0;
    uint8_t* out = destination.data();
    uint8_t* const end = out + destination.size();
    const uint8_t* in = source.data();
    const uint8_t* const inEnd = in + source.size();
    unsigned node = kHuffmanHead;
    // Blocks of symbols go through a local buffer that takes four bytes per step unchecked;
    // only the symbols themselves reach the destination, the bytes behind stay as they were.
    constexpr size_t kBlock = 64;
    // Eight bytes of slack: the inner loop runs only while count is at most 56, and each byte's
    // two memcpy calls of 4 bytes end by byte 64.
    uint8_t block[kBlock + 8];
    while (in < inEnd) {
        size_t count = 0;
        while (in < inEnd && count <= kBlock - 8) {
            unsigned byte = *in++;
            const HuffmanDictionary::NibbleStep& low = dictionary.step(node, byte & 15);
            std::memcpy(block + count, low.symbols, 4);
            count += low.count;
            const HuffmanDictionary::NibbleStep& high = dictionary.step(low.next, byte >> 4);
            std::memcpy(block + count, high.symbols, 4);
            count += high.count;
            node = high.next;
        }
        size_t room = size_t(end - out);
        // When the block reaches the end of the destination only room symbols are copied, the rest
        // of the input is not decoded, and the full destination size is returned.
        if (count >= room) {
            std::memcpy(out, block, room);
            return destination.size();
        }
        std::memcpy(out, block, count);
        out += count;
    }
    // Otherwise the number of symbols written, including any the bits of the last byte decode to.
    return size_t(out - destination.data());
}

size_t HuffmanCountSymbols(ByteView source, const HuffmanDictionary& dictionary) {
    // The same walk as HuffmanExpand without a destination: the length it would give with
    // unlimited room.
    size_t count = 0;
    unsigned node = kHuffmanHead;
    for (uint8_t byte : source) {
        const HuffmanDictionary::NibbleStep& low = dictionary.step(node, byte & 15);
        const HuffmanDictionary::NibbleStep& high = dictionary.step(low.next, byte >> 4);
        count += low.count + high.count;
        node = high.next;
    }
    return count;
}

std::optional<Bytes> HuffmanCompress(ByteView source, const HuffmanDictionary& dictionary,
                                     int* missingValue) {
    const std::array<HuffmanCode, 256>& codes = dictionary.codeTable();
    Bytes out;
    out.reserve(source.size());
    uint64_t pending = 0;
    unsigned pendingBits = 0;
    auto put = [&](uint64_t bits, unsigned length) {
        // Each code goes in above the bits already pending, and whole bytes leave from the bottom.
        pending |= bits << pendingBits;
        pendingBits += length;
        while (pendingBits >= 8) {
            out.push_back(uint8_t(pending));
            pending >>= 8;
            pendingBits -= 8;
        }
    };
    for (uint8_t value : source) {
        const HuffmanCode& code = codes[value];
        if (code.length == 0) {
            if (missingValue)
                *missingValue = value;
            return std::nullopt;
        }
        // Fewer than 8 bits are pending before each put, so codes up to 56 bits fit: 7 + 56 = 63.
        // Longer codes go in two parts, the low 32 bits first.
        if (code.length <= 56) {
            put(code.code, code.length);
        } else {
            put(code.code & 0xFFFFFFFFu, 32);
            put(code.code >> 32, code.length - 32);
        }
    }
    // The last partial byte is padded with zero bits at the top.
    if (pendingBits > 0)
        out.push_back(uint8_t(pending));
    return out;
}

bool SaveDictionary(const HuffmanDictionary& dictionary, const fs::path& path, Prompter& prompter) {
    // toBytes gives the nodes followed by any kept trailing bytes.
    if (!writeFileSafely(path, dictionary.toBytes())) {
        prompter.tell("Couldn't create dictionary file:", path.string(), PromptIcon::Exclamation);
        return false;
    }
    return true;
}
