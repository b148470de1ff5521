#pragma once
#include "core/model_state.h"

namespace core {

// Advances the circulation by one explicit Euler step of DT: computes slot N from slot N - 1.
void IntegrationStep(Model& m);

}  // namespace core
