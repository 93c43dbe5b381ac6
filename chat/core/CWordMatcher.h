// Finds which of a set of words occur in a GBK text, in one pass over the
// text (Aho-Corasick), counting only occurrences that start and end on
// character boundaries.
#pragma once

#include <cstddef>
#include <vector>

class CWordMatcher {
public:
    CWordMatcher() { Clear(); }
    // Clears the set; allocates nothing; ids of added words start again at 0.
    void Clear();
    // Adds a word and returns its id; equal words get the same id.  An empty
    // word occurs in every text.  Throws std::bad_alloc when memory is short.
    int Add(const char* word, size_t len);
    // Makes the automaton of the words added; throws std::bad_alloc when
    // memory is short.  A set built before is rebuilt without allocating
    // when it holds no more words, and no longer ones, than before.
    void Build();
    // Marks the ids of the words that occur in text[0, len); read them with
    // Occurs.  Allocates nothing once built; words added since the last
    // Build are built first.
    void Scan(const char* text, size_t len);
    bool Occurs(int id) const { return id >= 0 && static_cast<size_t>(id) < m_hit.size() && m_hit[id]; }

private:
    struct Node {
        int fail = 0;
        int out = -1;         // nearest node on the fail chain that ends a word, or -1
        int firstChild = -1;
        int nextSibling = -1;
        int wordLen = -1;     // length of the word ending here, or -1
        unsigned char byte = 0;
    };

    int Child(int node, unsigned char c) const;
    int Step(int node, unsigned char c) const;

    std::vector<Node> m_nodes;  // node 0 is the root
    int m_root[256];            // the root's children, -1 for none
    std::vector<int> m_report;  // by node: the first node ending a word on its fail chain, or <= 0
    std::vector<char> m_hit;    // by node id
    std::vector<int> m_queue;   // Build's breadth-first order
    // Whether each of the last bytes scanned starts a character, by offset
    // modulo its size (a power of two longer than the longest word).
    std::vector<unsigned char> m_ring;
    bool m_built = false;
};
