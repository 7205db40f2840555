#pragma once

class QWidget;

namespace zr {

// A page as the wizard walks it: what it checks and settles when Next leaves it, and where the
// user starts working when it opens.
class WizardStep {
public:
    virtual ~WizardStep() = default;

    // Whether Next may leave the page. A refusal has told the user why and put the focus where
    // the fault is.
    virtual bool AcceptNext() { return true; }
    // The control a user works with first when the page opens; nullptr for a page to read,
    // which leaves the focus on Next.
    virtual QWidget* FirstControl() const { return nullptr; }
};

} // namespace zr
