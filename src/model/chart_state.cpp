#include "model/chart_state.h"

#include <cstdlib>

namespace quorvel::model {

namespace {
constexpr int kInitialPersonCapacity = 1024;
}

ChartState::ChartState(platform::Host& h) : host(h) {
    persons = static_cast<PersonRecord*>(std::calloc(kInitialPersonCapacity + 1, sizeof(PersonRecord)));
    persons_copy = static_cast<PersonRecord*>(std::calloc(kInitialPersonCapacity + 1, sizeof(PersonRecord)));
    if (persons && persons_copy) person_capacity = kInitialPersonCapacity;
}

ChartState::~ChartState() {
    std::free(persons);
    std::free(persons_copy);
    if (cache_file) std::fclose(cache_file);
}

}  // namespace quorvel::model
