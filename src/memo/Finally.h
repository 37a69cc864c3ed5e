#pragma once
// Runs Body, then Final, also when Body throws; an exception from Final itself is not swallowed,
// which a destructor-based guard could not promise.
template <class TBody, class TFinal> void TryFinally(TBody Body, TFinal Final) {
  try {
    Body();
  } catch (...) {
    Final();
    throw;
  }
  Final();
}
