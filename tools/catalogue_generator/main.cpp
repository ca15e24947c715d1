// generate-catalogue DATA_FOLDER [--overlay FILE] [--out FILE] [--quiet]
// Writes the champion catalogue resource made from the public champion data folder.
#include "catalogue_generator.hpp"
#include "generator_main.hpp"

#ifndef VQ_DEFAULT_OVERLAY
#define VQ_DEFAULT_OVERLAY "overlay.json"
#endif

int main(int argc, char** argv) {
    return catgen::generatorMain(argc, argv, "generate-catalogue", VQ_DEFAULT_OVERLAY,
                                 [](const auto& data, const auto& overlay) {
                                     auto generated = catgen::generateCatalogue(data, overlay);
                                     return catgen::GeneratorOutput{catgen::catalogueText(generated.document),
                                                                    std::move(generated.notes), {}};
                                 });
}
