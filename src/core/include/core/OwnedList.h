#pragma once
// Lists that own their members through unique_ptr hand a member back to
// whoever takes it out.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

// Takes the member out of the list (a vector or list of unique_ptr) and
// hands it over; null when the list does not hold it.
template <class List>
typename List::value_type TakeOwned(List& list, const typename List::value_type::element_type* member)
{
    const auto it = std::ranges::find_if(list, [member](const auto& listed) { return listed.get() == member; });
    if (it == list.end()) return nullptr;
    typename List::value_type taken = std::move(*it);
    list.erase(it);
    return taken;
}

// The members as plain pointers (to Member, a base of theirs, when given) for
// a reader that takes a list of them; the list keeps them.
template <class Member = void, class List>
auto Borrowed(const List& list)
{
    using Pointer = std::conditional_t<std::is_void_v<Member>, typename List::value_type::element_type, Member>*;
    std::vector<Pointer> borrowed;
    borrowed.reserve(list.size());
    for (const auto& member : list) borrowed.push_back(member.get());
    return borrowed;
}
