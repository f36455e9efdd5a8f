#pragma once
/** The tape-loop echo's rate-specific parameter sets, one per sample-rate family. */
#include "Omdrel_AlgContext.h"

#include <cstdint>

namespace Omdrel
{
class Omdrel_Parameters;

/** What differs between the rate families: the parameters and packet routes, and the private blocks. */
class IOmdrel_Parameters
{
  public:
    virtual int32_t EffectInit() = 0;
    virtual int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const = 0;
    virtual ~IOmdrel_Parameters() = default;
};

/**
 * The rate-specific parameter set: the parameters specific to one sample-rate family, for the component with
 * context C, whose C::cMultiple is the family's multiple of the base rate (1 up to 51 kHz, 2 up to 102 kHz,
 * 4 up to 204 kHz); Omdrel_Parameters makes the one its rate needs. Makes the parameters in their order and
 * registers their packet routes; fills the state block (field 7) and the up/down-sampler block (field 8) for
 * the family, refusing (-20043, nothing written) a block of any other size. Other fields answer -20009. Owned
 * by its parameter object. [main thread]
 */
template <class C> class Omdrel_Spec_Parameters final : public IOmdrel_Parameters
{
  public:
    explicit Omdrel_Spec_Parameters(Omdrel_Parameters* owner) : mOwner(owner) {}

    int32_t EffectInit() override;
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;

  private:
    static constexpr int cMultiple = C::cMultiple;

    Omdrel_Parameters* mOwner;
};

extern template class Omdrel_Spec_Parameters<SOmdrel_Alg_Context<1>>;
extern template class Omdrel_Spec_Parameters<SOmdrel_Alg_Context<2>>;
extern template class Omdrel_Spec_Parameters<SOmdrel_Alg_Context<4>>;
} // namespace Omdrel
