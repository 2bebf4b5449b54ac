// The maps from system handles to the framework's wrapper objects. A permanent entry is made by
// Attach and removed by Detach; FromHandle of a handle without one makes a temporary wrapper,
// which lives until the thread is idle (AfxDeleteTempObjects) and never owns its handle: it is
// detached before it is deleted, so the window, DC or GDI object stays.
#pragma once

#include <memory>
#include <unordered_map>

namespace afx {

template <class Handle, class Object> class HandleMap {
public:
    // How a wrapper is pointed at a handle (or at none) without touching the maps.
    using SetHandle = void (*)(Object&, Handle);
    explicit HandleMap(SetHandle setHandle) : m_setHandle(setHandle) {}
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    Object* permanent(Handle h) const {
        const auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    void setPermanent(Handle h, Object* o) { m_permanent[h] = o; }
    // Removes the entry of `h` if it is `o`'s.
    void removePermanent(Handle h, const Object* o) {
        const auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == o)
            m_permanent.erase(it);
    }

    // The permanent wrapper of `h` when it is a T, else a temporary T (made on first request).
    template <class T> T* fromHandle(Handle h) {
        if (!h)
            return nullptr;
        if (T* p = dynamic_cast<T*>(permanent(h)))
            return p;
        const auto range = m_temporary.equal_range(h);
        for (auto it = range.first; it != range.second; ++it)
            if (T* t = dynamic_cast<T*>(it->second.get()))
                return t;
        auto made = std::make_unique<T>();
        T* raw = made.get();
        m_setHandle(*raw, h);
        m_temporary.emplace(h, std::move(made));
        return raw;
    }

    bool isTemporary(const Object* o) const {
        for (const auto& [h, t] : m_temporary)
            if (t.get() == o)
                return true;
        return false;
    }
    std::size_t temporaryCount() const { return m_temporary.size(); }

    // Detaches and deletes every temporary wrapper.
    void deleteTemporaries() {
        if (m_temporary.empty())
            return; // the idle time of every loop turn comes here: nothing to move or free
        auto doomed = std::move(m_temporary);
        m_temporary.clear();
        for (auto& [h, t] : doomed)
            m_setHandle(*t, Handle{});
    }

private:
    SetHandle m_setHandle;
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_multimap<Handle, std::unique_ptr<Object>> m_temporary;
};

} // namespace afx
