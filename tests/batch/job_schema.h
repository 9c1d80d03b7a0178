// A check of a Kubernetes batch/v1 Job against the API's schema, offline:
// the fields of each object the Job holds as the API reference lists them
// (those of PodSpec and Container that batch jobs use), their types, the
// values of their enumerations, and the rules between fields that the API
// server enforces for indexed jobs and pod failure policies. What the
// server would refuse, and fields it would drop unknown, are problems.
#pragma once

#include <string>
#include <vector>

#include "tests/batch/small_yaml.h"

namespace talvik::testing {

// Each problem as "path: what is wrong" (spec.template.spec.restartPolicy: ...);
// none for a Job the API server takes.
std::vector<std::string> JobSchemaProblems(const YamlNode& job);

}  // namespace talvik::testing
