#pragma once

#include "dataset.h"

// The pallets found, created or opened during the run, and the error lines of their labels.
class TDadosPaletes {
public:
    TDadosPaletes();

    platform::Dataset cdsPalet;
    platform::Dataset cdsErrosPalet;

private:
    void cdsPaletAfterScroll();
};
