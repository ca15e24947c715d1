// generate-clan-boss-formulas DATA_FOLDER [--overlay FILE] [--out FILE] [--quiet]
// Writes the Clan Boss damage formula table made from the public champion data folder, and
// reports how many champions have a complete table.
#include "formula_generator.hpp"
#include "generator_main.hpp"

#ifndef VQ_DEFAULT_OVERLAY
#define VQ_DEFAULT_OVERLAY "overlay.json"
#endif

int main(int argc, char** argv) {
    return catgen::generatorMain(argc, argv, "generate-clan-boss-formulas", VQ_DEFAULT_OVERLAY,
                                 [](const auto& data, const auto& overlay) {
                                     auto generated = formulagen::generateFormulas(data, overlay);
                                     return catgen::GeneratorOutput{formulagen::formulasText(generated.document),
                                                                    std::move(generated.notes),
                                                                    {formulagen::coverageLine(generated.coverage)}};
                                 });
}
