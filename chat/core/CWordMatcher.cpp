/*
 * Builds a byte trie of the words, turns it into an automaton and walks a text through it once,
 * marking the words found. Add grows the trie, Build adds the fail and out links and the tables,
 * and Scan reads those, calling Build itself if a word was added since. Nodes are named by index,
 * not by pointer, because the vector may move them as it grows.
 */
#include "CWordMatcher.h"

#include "Gbk.h"

#include <algorithm>

void CWordMatcher::Clear() {
    m_nodes.clear();
    std::fill(std::begin(m_root), std::end(m_root), -1);
    m_hit.clear();
    m_built = false;
}

int CWordMatcher::Child(int node, unsigned char c) const {
    if (node == 0) return m_root[c];
    for (int k = m_nodes[node].firstChild; k >= 0; k = m_nodes[k].nextSibling)
        if (m_nodes[k].byte == c) return k;
    return -1;
}

// The id is the index of the node where the word ends: in an empty set, ab and then ac give 2 and
// 3, as both share node 1 for a. The empty word ends at the root and gets 0.
int CWordMatcher::Add(const char* word, size_t len) {
    if (m_nodes.empty()) {
        Clear();
        m_nodes.push_back(Node());
    }
    m_built = false;
    int node = 0;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        int next = Child(node, c);
        if (next < 0) {
            next = static_cast<int>(m_nodes.size());
            Node n;
            n.byte = c;
            n.nextSibling = m_nodes[node].firstChild;
            m_nodes.push_back(n);
            m_nodes[node].firstChild = next;
            if (node == 0) m_root[c] = next;
        }
        node = next;
    }
    m_nodes[node].wordLen = static_cast<int>(len);
    return node;
}

void CWordMatcher::Build() {
    if (m_nodes.empty()) m_nodes.push_back(Node());
    // Breadth-first: a node's fail link is the longest proper suffix of its
    // path that is also a path.
    std::vector<int>& queue = m_queue;
    queue.clear();
    queue.reserve(m_nodes.size());
    for (int k = m_nodes[0].firstChild; k >= 0; k = m_nodes[k].nextSibling) {
        // Set here and not through Step, which from the root would give each child itself as its
        // fail link.
        m_nodes[k].fail = 0;
        queue.push_back(k);
    }
    for (size_t qi = 0; qi < queue.size(); ++qi) {
        int u = queue[qi];
        const Node& un = m_nodes[u];
        // The fail node is nearer the root, so breadth-first order has finished its out link
        // already.
        m_nodes[u].out = m_nodes[un.fail].wordLen >= 0 ? un.fail : m_nodes[un.fail].out;
        for (int k = un.firstChild; k >= 0; k = m_nodes[k].nextSibling) {
            m_nodes[k].fail = Step(m_nodes[u].fail, m_nodes[k].byte);
            queue.push_back(k);
        }
    }
    m_report.resize(m_nodes.size());
    size_t longest = 0;
    for (size_t u = 0; u < m_nodes.size(); ++u) {
        m_report[u] = m_nodes[u].wordLen >= 0 ? static_cast<int>(u) : m_nodes[u].out;
        if (m_nodes[u].wordLen > 0) longest = std::max(longest, static_cast<size_t>(m_nodes[u].wordLen));
    }
    // The ring must reach back over the longest word: for 4 bytes it grows 1, 2, 4, 8.
    size_t ring = 1;
    while (ring <= longest) ring <<= 1;
    m_ring.assign(ring, 0);
    m_hit.assign(m_nodes.size(), 0);
    m_built = true;
}

// The automaton's move from node on byte c.
int CWordMatcher::Step(int node, unsigned char c) const {
    for (;;) {
        int next = Child(node, c);
        if (next >= 0) return next;
        if (node == 0) return 0;
        node = m_nodes[node].fail;
    }
}

void CWordMatcher::Scan(const char* text, size_t len) {
    if (!m_built) Build();
    std::fill(m_hit.begin(), m_hit.end(), 0);
    // The empty word occurs everywhere.
    if (m_nodes[0].wordLen >= 0) m_hit[0] = 1;

    unsigned char* ring = m_ring.data();
    const size_t mask = m_ring.size() - 1;
    const int* report = m_report.data();
    int node = 0;
    size_t nextStart = 0;  // the first character start after byte i
    for (size_t i = 0; i < len; ++i) {
        const bool starts = i == nextStart;
        // For a two-byte character at 0, nextStart becomes 2, so no word may end at byte 0 or
        // start at byte 1.
        if (starts) nextStart = i + gbk::CharLen(text, len, i);
        ring[i & mask] = starts;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        node = Step(node, c);
        // Words end here only when this node or one on its fail chain ends
        // one, and count only from and to character boundaries.
        if (report[node] <= 0 || nextStart != i + 1) continue;
        for (int t = report[node]; t > 0; t = m_nodes[t].out) {
            // A match of length 2 ending at byte 5 starts at 4. The start cannot fall before the
            // text, since the path to t is no longer than the bytes read.
            size_t start = i + 1 - static_cast<size_t>(m_nodes[t].wordLen);
            if (ring[start & mask]) m_hit[t] = 1;
        }
    }
}
