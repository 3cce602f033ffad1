#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Utils {

// A map that iterates in insertion order, for collections whose order the player sees or the store keeps (the
// currencies in table order, the items in order of first use). Lookups are hashed; entries are never removed one
// by one, only cleared, so the order stays what insertion made it.
template <class K, class V> class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    const_iterator find(const K& key) const {
        const auto it = index.find(key);
        return it == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    bool contains(const K& key) const { return index.contains(key); }
    // Throws for a missing key: asking for one is a programming error, as with std::map::at.
    const V& at(const K& key) const {
        const auto it = index.find(key);
        if (it == index.end()) {
            throw std::out_of_range("OrderedMap::at: no such key");
        }
        return entries[it->second].second;
    }

    // Appends the entry unless the key is there already; answers the entry of the key and whether it is new.
    std::pair<const_iterator, bool> emplace(K key, V value) {
        if (const auto it = index.find(key); it != index.end()) {
            return {entries.begin() + static_cast<std::ptrdiff_t>(it->second), false};
        }
        index.emplace(key, entries.size());
        entries.emplace_back(std::move(key), std::move(value));
        return {std::prev(entries.end()), true};
    }

    void clear() {
        entries.clear();
        index.clear();
    }

private:
    std::vector<value_type> entries;
    std::unordered_map<K, std::size_t> index;
};

} // namespace Utils
