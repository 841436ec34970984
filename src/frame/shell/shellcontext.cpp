/*
 * Keeps one instance of each named window, built by its factory on first request. m_instances
 * finds a window by name, while m_created remembers the order for tearing down in reverse.
 */
#include "shellcontext.h"

#include "frame/dm.h"
#include "frame/shell/modules.h"

WindowRegistry::WindowRegistry(TDataModule1 &dm)
    : m_context{dm, *this}
    , m_outputRight([&dm] { return checkPrintRight(dm.op); })
{
}

WindowRegistry::~WindowRegistry()
{
    // Runs in the destructor's body, so the context and the print right still exist while the
    // windows go.
    destroyAll();
}

void WindowRegistry::add(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

QStringList WindowRegistry::names() const
{
    QStringList out = m_factories.keys();
    out.sort();
    return out;
}

QWidget *WindowRegistry::window(const QString &name)
{
    // The QPointer turns null when a window is deleted elsewhere; the next request then builds it
    // anew.
    if (QWidget *w = m_instances.value(name))
        return w;
    const auto f = m_factories.constFind(name);
    if (f == m_factories.constEnd())
        return nullptr;
    QWidget *w = (*f)(m_context);
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    m_instances.insert(name, w);
    m_created.append(name);
    return w;
}

void WindowRegistry::createInOrder(const QStringList &order, const std::function<void(const QString &)> &after)
{
    for (const QString &name : order) {
        window(name);
        if (after)
            after(name);
    }
}

void WindowRegistry::destroyAll()
{
    while (!m_created.isEmpty()) {
        const QString name = m_created.takeLast();
        // A window rebuilt after such a deletion has its name in m_created twice; the second take
        // finds nothing.
        if (QWidget *w = m_instances.take(name))
            delete w;
    }
    m_instances.clear();
}
