#pragma once

#include <memory>

// The process-wide current implementation of a platform service. The real one is made on first
// use; tests install doubles for a scope with ScopedService.
template <class Iface> class Service
{
public:
    static Iface& get()
    {
        if (Iface* p = current())
            return *p;
        static std::unique_ptr<Iface> real = Iface::createReal();
        return *real;
    }
    static Iface*& current()
    {
        static Iface* p = nullptr;
        return p;
    }
};

template <class Iface> class ScopedService
{
public:
    explicit ScopedService(Iface& impl) : m_prev(Service<Iface>::current())
    {
        Service<Iface>::current() = &impl;
    }
    ~ScopedService() { Service<Iface>::current() = m_prev; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Iface* m_prev;
};
