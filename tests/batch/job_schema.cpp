/*
 * Checks a parsed Job in two passes and gathers what it finds as text lines. The first pass walks
 * the YAML tree against a table of object types: an object's keys are looked up in its type's
 * rows, and rows that name another type lead the walk deeper, with the dotted path growing on the
 * way. The second pass looks at fields together, such as counts against the completion mode or
 * names against the containers and volumes declared, and runs only when the first found nothing.
 * Both passes add to the same list, and a finding does not end the pass, so one call can report
 * several problems.
 */
#include "tests/batch/job_schema.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace talvik::testing {

namespace {

// The shapes a field's value can have in the table. YamlNode has a nested Kind of its own for the
// shapes of the parsed text, so the checks below compare a node's kind with YamlNode::Kind and a
// field's with this one.
enum class Kind { String, Integer, Boolean, Quantity, Object, Array, StringMap, QuantityMap };

// One row of the table. Rows are filled by position, so the order of the members matters, and a
// row may stop early: without the last two it is an optional field with no restriction on its
// values.
struct Field {
  std::string name;
  Kind kind;
  // For kinds other than Object and Array nothing reads this, and the rows give "".
  std::string type;  // Object: its type; Array: its items' type, or "string" / "integer"
  bool required = false;
  // Consulted for String fields only; an empty list lets every string through.
  std::vector<std::string> allowed = {};  // an enumeration's values
};

using Schema = std::map<std::string, std::vector<Field>>;

// The objects of batch/v1 Job (Kubernetes 1.29 API reference), as far as a
// batch job's pods use them.
const Schema& JobTypes() {
  // Built on the first call and kept for the rest of the program, so references to its rows stay
  // valid. A type named by an Object row, or by an Array row other than "string" and "integer",
  // must itself be a key here, because the walk looks it up with at(), which throws on an unknown
  // one.
  static const Schema types = {
      {"Job",
       {{"apiVersion", Kind::String, "", true, {"batch/v1"}},
        {"kind", Kind::String, "", true, {"Job"}},
        {"metadata", Kind::Object, "ObjectMeta", true},
        {"spec", Kind::Object, "JobSpec", true}}},
      {"ObjectMeta",
       {{"name", Kind::String, ""},
        {"generateName", Kind::String, ""},
        {"namespace", Kind::String, ""},
        {"labels", Kind::StringMap, ""},
        {"annotations", Kind::StringMap, ""}}},
      {"JobSpec",
       {{"activeDeadlineSeconds", Kind::Integer, ""},
        {"backoffLimit", Kind::Integer, ""},
        {"backoffLimitPerIndex", Kind::Integer, ""},
        {"completionMode", Kind::String, "", false, {"NonIndexed", "Indexed"}},
        {"completions", Kind::Integer, ""},
        {"manualSelector", Kind::Boolean, ""},
        {"maxFailedIndexes", Kind::Integer, ""},
        {"parallelism", Kind::Integer, ""},
        {"podFailurePolicy", Kind::Object, "PodFailurePolicy"},
        {"podReplacementPolicy", Kind::String, "", false, {"TerminatingOrFailed", "Failed"}},
        {"suspend", Kind::Boolean, ""},
        {"template", Kind::Object, "PodTemplateSpec", true},
        {"ttlSecondsAfterFinished", Kind::Integer, ""}}},
      {"PodFailurePolicy", {{"rules", Kind::Array, "PodFailurePolicyRule", true}}},
      {"PodFailurePolicyRule",
       {{"action", Kind::String, "", true, {"FailJob", "FailIndex", "Ignore", "Count"}},
        {"onExitCodes", Kind::Object, "PodFailurePolicyOnExitCodesRequirement"},
        {"onPodConditions", Kind::Array, "PodFailurePolicyOnPodConditionsPattern"}}},
      {"PodFailurePolicyOnExitCodesRequirement",
       {{"containerName", Kind::String, ""},
        {"operator", Kind::String, "", true, {"In", "NotIn"}},
        {"values", Kind::Array, "integer", true}}},
      {"PodFailurePolicyOnPodConditionsPattern",
       {{"type", Kind::String, "", true}, {"status", Kind::String, "", false, {"True", "False", "Unknown"}}}},
      {"PodTemplateSpec", {{"metadata", Kind::Object, "ObjectMeta"}, {"spec", Kind::Object, "PodSpec"}}},
      {"PodSpec",
       {{"activeDeadlineSeconds", Kind::Integer, ""},
        {"containers", Kind::Array, "Container", true},
        {"initContainers", Kind::Array, "Container"},
        {"nodeSelector", Kind::StringMap, ""},
        {"restartPolicy", Kind::String, "", false, {"Always", "OnFailure", "Never"}},
        {"serviceAccountName", Kind::String, ""},
        {"terminationGracePeriodSeconds", Kind::Integer, ""},
        {"volumes", Kind::Array, "Volume"}}},
      {"Container",
       {{"name", Kind::String, "", true},
        {"image", Kind::String, ""},
        {"imagePullPolicy", Kind::String, "", false, {"Always", "Never", "IfNotPresent"}},
        {"command", Kind::Array, "string"},
        {"args", Kind::Array, "string"},
        {"env", Kind::Array, "EnvVar"},
        {"resources", Kind::Object, "ResourceRequirements"},
        {"volumeMounts", Kind::Array, "VolumeMount"},
        {"workingDir", Kind::String, ""}}},
      {"EnvVar", {{"name", Kind::String, "", true}, {"value", Kind::String, ""}, {"valueFrom", Kind::Object, "EnvVarSource"}}},
      {"EnvVarSource",
       {{"fieldRef", Kind::Object, "ObjectFieldSelector"}, {"resourceFieldRef", Kind::Object, "ResourceFieldSelector"}}},
      {"ObjectFieldSelector", {{"apiVersion", Kind::String, ""}, {"fieldPath", Kind::String, "", true}}},
      {"ResourceFieldSelector",
       {{"containerName", Kind::String, ""},
        {"divisor", Kind::Quantity, ""},
        {"resource", Kind::String, "", true,
         {"limits.cpu", "limits.memory", "limits.ephemeral-storage", "requests.cpu", "requests.memory",
          "requests.ephemeral-storage"}}}},
      {"ResourceRequirements", {{"limits", Kind::QuantityMap, ""}, {"requests", Kind::QuantityMap, ""}}},
      {"VolumeMount",
       {{"name", Kind::String, "", true},
        {"mountPath", Kind::String, "", true},
        {"readOnly", Kind::Boolean, ""},
        {"subPath", Kind::String, ""}}},
      {"Volume",
       {{"name", Kind::String, "", true},
        {"persistentVolumeClaim", Kind::Object, "PersistentVolumeClaimVolumeSource"},
        {"emptyDir", Kind::Object, "EmptyDirVolumeSource"}}},
      {"PersistentVolumeClaimVolumeSource", {{"claimName", Kind::String, "", true}, {"readOnly", Kind::Boolean, ""}}},
      {"EmptyDirVolumeSource", {{"medium", Kind::String, ""}, {"sizeLimit", Kind::Quantity, ""}}},
  };
  return types;
}

// int32 and int64 fields: plain digits, not quoted.
bool IsInteger(const YamlNode& node) {
  // The whole scalar must match, so "-1" and "007" pass while "+1", "1.0" and an empty scalar do
  // not.
  static const std::regex digits(R"(-?[0-9]+)");
  return node.kind == YamlNode::Kind::Scalar && !node.quoted && std::regex_match(node.scalar, digits);
}

// "2", "100m", "1Gi", "1.5", "1e3": the serialised form of a quantity.
bool IsQuantity(const YamlNode& node) {
  // A number is digits with an optional fraction, or a fraction alone (".5"), followed by at most
  // one suffix. E serves twice: "1E" ends in the unit, and "1E3" matches through the exponent
  // branch. "1 Gi" and "1GiB" fail. Quoting is not looked at, so 2 and "2" are equal here.
  static const std::regex quantity(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)(Ki|Mi|Gi|Ti|Pi|Ei|n|u|m|k|M|G|T|P|E|[eE][+-]?[0-9]+)?)");
  return node.kind == YamlNode::Kind::Scalar && std::regex_match(node.scalar, quantity);
}

// A DNS-1123 label: what names a container, a volume, a Job.
bool IsDnsLabel(const std::string& name) {
  // The first and last characters must be a letter or digit, so "a-b" and "a" match but "-a", "a-"
  // and the empty string do not. Upper case fails too.
  static const std::regex label(R"([a-z0-9]([-a-z0-9]*[a-z0-9])?)");
  return name.size() <= 63 && std::regex_match(name, label);
}

// A label's key ("prefix/name") and value.
bool IsLabel(const std::string& key, const std::string& value) {
  // The outer group is optional so that an empty value matches; an empty key name would match as
  // well, which is why the return below rejects it separately.
  static const std::regex name(R"(([A-Za-z0-9]([-A-Za-z0-9_.]*[A-Za-z0-9])?)?)");
  static const std::regex prefix(R"([a-z0-9]([-a-z0-9]*[a-z0-9])?(\.[a-z0-9]([-a-z0-9]*[a-z0-9])?)*)");
  // The split is at the first slash. In "a/b/c" the name part is then "b/c", which fails the name
  // pattern, as it has no slash in it.
  const size_t slash = key.find('/');
  const std::string keyName = slash == std::string::npos ? key : key.substr(slash + 1);
  // The index of the slash is also the prefix's length, so this allows up to 253 characters. A key
  // such as "/name" has an empty prefix, which the pattern refuses.
  if (slash != std::string::npos && (slash > 253 || !std::regex_match(key.substr(0, slash), prefix))) return false;
  return !keyName.empty() && keyName.size() <= 63 && std::regex_match(keyName, name) && value.size() <= 63 &&
         std::regex_match(value, name);
}

// Walks the tree by mutual recursion: Object handles the keys of one mapping and Value one field's
// content, calling Object again for nested objects and list items. The recursion follows the
// nesting of the node, so it ends where the document does.
class Checker {
public:
  std::vector<std::string> problems;

  void Object(const YamlNode& node, const std::string& type, const std::string& path) {
    if (node.kind != YamlNode::Kind::Mapping) return Problem(path, "is not an object (" + type + ")");
    // Throws std::out_of_range if the type has no entry in the table.
    const std::vector<Field>& fields = JobTypes().at(type);
    for (const auto& [key, value] : node.mapping) {
      const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == key; });
      if (field == fields.end()) {
        // The value under an unknown key is not examined, since there is no row to say what it
        // should hold.
        Problem(Join(path, key), "is not a field of " + type);
        continue;
      }
      Value(value, *field, Join(path, key));
    }
    // A separate loop over the rows, because the loop above sees just the keys that are present. A
    // misspelt required key gives two problems: "templat" in the spec yields "spec.templat: is not
    // a field of JobSpec" and "spec.template: is required".
    for (const Field& field : fields)
      if (field.required && std::none_of(node.mapping.begin(), node.mapping.end(),
                                         [&](const auto& entry) { return entry.first == field.name; }))
        Problem(Join(path, field.name), "is required");
  }

  void Problem(const std::string& path, const std::string& what) { problems.push_back(path + ": " + what); }

private:
  // The root has an empty path, and this keeps a leading dot out of its children: "spec", then
  // "spec.template".
  static std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

  void Value(const YamlNode& node, const Field& field, const std::string& path) {
    switch (field.kind) {
      case Kind::String:
        if (node.kind != YamlNode::Kind::Scalar) return Problem(path, "is not a string");
        // The comparison is exact, case included: "never" is not "Never".
        if (!field.allowed.empty() &&
            std::find(field.allowed.begin(), field.allowed.end(), node.scalar) == field.allowed.end())
          Problem(path, "\"" + node.scalar + "\" is not one of its values");
        return;
      case Kind::Integer:
        if (!IsInteger(node)) Problem(path, "is not an integer");
        return;
      case Kind::Boolean:
        // The quoted form "true" is a string in YAML, so it is refused, and so are other spellings
        // such as True or yes.
        if (node.kind != YamlNode::Kind::Scalar || node.quoted || (node.scalar != "true" && node.scalar != "false"))
          Problem(path, "is not true or false");
        return;
      case Kind::Quantity:
        if (!IsQuantity(node)) Problem(path, "is not a quantity");
        return;
      case Kind::Object:
        return Object(node, field.type, path);
      case Kind::Array:
        if (node.kind != YamlNode::Kind::Sequence) return Problem(path, "is not a list");
        for (size_t i = 0; i < node.sequence.size(); ++i) {
          const YamlNode& item = node.sequence[i];
          // Indexes count from 0, so the second container's name is reported under
          // spec.template.spec.containers[1].name.
          const std::string itemPath = path + "[" + std::to_string(i) + "]";
          if (field.type == "string") {
            if (item.kind != YamlNode::Kind::Scalar) Problem(itemPath, "is not a string");
          } else if (field.type == "integer") {
            if (!IsInteger(item)) Problem(itemPath, "is not an integer");
          } else {
            // Any other type name is a key of the table, so the item is checked as an object of
            // that type.
            Object(item, field.type, itemPath);
          }
        }
        return;
      case Kind::StringMap:
      case Kind::QuantityMap:
        if (node.kind != YamlNode::Kind::Mapping) return Problem(path, "is not a map");
        // The keys are free here, so only the values are checked; the form of label keys is left
        // to JobRules.
        for (const auto& [key, value] : node.mapping) {
          if (value.kind != YamlNode::Kind::Scalar) Problem(Join(path, key), "is not a string");
          else if (field.kind == Kind::QuantityMap && !IsQuantity(value)) Problem(Join(path, key), "is not a quantity");
        }
        return;
    }
  }
};

// Gives a pointer into the node itself, valid as long as the tree is neither changed nor
// destroyed. Null stands for both a missing key and a node that is not a mapping.
const YamlNode* Member(const YamlNode& node, const std::string& key) {
  if (node.kind != YamlNode::Kind::Mapping) return nullptr;
  for (const auto& entry : node.mapping)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

// Follows the keys one level at a time and gives null as soon as one is missing, so callers can
// ask for a deep field without checking the levels above it.
const YamlNode* At(const YamlNode& node, std::initializer_list<const char*> path) {
  const YamlNode* at = &node;
  for (const char* key : path)
    if ((at = at ? Member(*at, key) : nullptr) == nullptr) return nullptr;
  return at;
}

// The fallback is used for a field that is absent and for one that is not a plain integer; callers
// pick a value that suits their comparison.
long long IntegerAt(const YamlNode& node, std::initializer_list<const char*> path, long long otherwise) {
  const YamlNode* at = At(node, path);
  return at && IsInteger(*at) ? std::stoll(at->scalar) : otherwise;
}

// Null or a node that is not a list gives no items, which lets the loops below run over optional
// lists without a test. The pointers refer to the tree's own nodes.
std::vector<const YamlNode*> Items(const YamlNode* node) {
  std::vector<const YamlNode*> items;
  if (node && node->kind == YamlNode::Kind::Sequence)
    for (const YamlNode& item : node->sequence) items.push_back(&item);
  return items;
}

// The rules between fields that validation of a Job enforces.
void JobRules(const YamlNode& job, Checker& checker) {
  // The table leaves the name optional, as pod templates share ObjectMeta; here the Job's own name
  // becomes mandatory.
  if (const YamlNode* name = At(job, {"metadata", "name"}); !name || !IsDnsLabel(name->scalar))
    checker.Problem("metadata.name", "is not a DNS label of at most 63 characters");
  for (const char* meta : {"metadata", "template"}) {
    const YamlNode* labels = std::string(meta) == "metadata" ? At(job, {"metadata", "labels"})
                                                             : At(job, {"spec", "template", "metadata", "labels"});
    if (labels)
      for (const auto& [key, value] : labels->mapping)
        if (!IsLabel(key, value.scalar)) checker.Problem(std::string(meta) + " labels." + key, "is not a valid label");
  }
  // The first pass has already made sure that spec is present and is an object.
  const YamlNode& spec = job["spec"];
  const bool indexed = At(spec, {"completionMode"}) && At(spec, {"completionMode"})->scalar == "Indexed";
  // -1 marks an absent count, so the later test for completions below 0 also catches a missing
  // one.
  const long long completions = IntegerAt(spec, {"completions"}, -1);
  const bool perIndex = At(spec, {"backoffLimitPerIndex"}) != nullptr;
  // The fallback of 0 keeps absent fields from being reported as negative.
  for (const char* field : {"backoffLimit", "backoffLimitPerIndex", "completions", "parallelism", "maxFailedIndexes"})
    if (IntegerAt(spec, {field}, 0) < 0) checker.Problem(std::string("spec.") + field, "is negative");
  if (indexed && completions < 0) checker.Problem("spec.completions", "is required when completionMode is Indexed");
  if (perIndex && !indexed) checker.Problem("spec.backoffLimitPerIndex", "needs completionMode Indexed");
  if (At(spec, {"maxFailedIndexes"})) {
    if (!perIndex) checker.Problem("spec.maxFailedIndexes", "needs backoffLimitPerIndex");
    // Equal counts pass: 3 of 3 is accepted, 4 of 3 is not. With completions absent the comparison
    // is against -1, so even 0 is reported.
    if (IntegerAt(spec, {"maxFailedIndexes"}, 0) > completions)
      checker.Problem("spec.maxFailedIndexes", "is more than completions");
  }
  if (perIndex && completions > 100000) checker.Problem("spec.completions", "is more than 100000 with backoffLimitPerIndex");
  // A missing policy is a problem as well, because Kubernetes defaults a pod's policy to Always,
  // which a Job does not accept.
  const YamlNode* restart = At(spec, {"template", "spec", "restartPolicy"});
  if (!restart || (restart->scalar != "Never" && restart->scalar != "OnFailure"))
    checker.Problem("spec.template.spec.restartPolicy", "must be Never or OnFailure in a Job");

  // Both sets are filled completely before anything is looked up in them, so a reference may name
  // a container or volume wherever it stands in its list.
  std::set<std::string> containers, volumes;
  for (const YamlNode* container : Items(At(spec, {"template", "spec", "containers"})))
    if (const YamlNode* name = Member(*container, "name")) {
      if (!IsDnsLabel(name->scalar)) checker.Problem("container " + name->scalar, "is not a DNS label");
      // insert reports false in second when the name was already there.
      if (!containers.insert(name->scalar).second) checker.Problem("container " + name->scalar, "is named twice");
    }
  for (const YamlNode* volume : Items(At(spec, {"template", "spec", "volumes"})))
    if (const YamlNode* name = Member(*volume, "name")) volumes.insert(name->scalar);

  const YamlNode* policy = At(spec, {"podFailurePolicy"});
  // OnFailure is valid for a Job but not together with a failure policy, so this is stricter than
  // the check above.
  if (policy && (!restart || restart->scalar != "Never"))
    checker.Problem("spec.podFailurePolicy", "needs restartPolicy Never");
  const std::vector<const YamlNode*> rules = Items(policy ? Member(*policy, "rules") : nullptr);
  if (rules.size() > 20) checker.Problem("spec.podFailurePolicy.rules", "has more than 20 rules");
  for (size_t i = 0; i < rules.size(); ++i) {
    const std::string path = "spec.podFailurePolicy.rules[" + std::to_string(i) + "]";
    const YamlNode* action = Member(*rules[i], "action");
    const YamlNode* exitCodes = Member(*rules[i], "onExitCodes");
    // The two sides are equal when both members are present or both are absent, and either case is
    // a problem.
    if ((exitCodes != nullptr) == (Member(*rules[i], "onPodConditions") != nullptr))
      checker.Problem(path, "needs exactly one of onExitCodes and onPodConditions");
    if (action && action->scalar == "FailIndex" && !perIndex)
      checker.Problem(path + ".action", "FailIndex needs backoffLimitPerIndex");
    // What follows concerns exit codes alone, so a rule on pod conditions is finished here.
    if (!exitCodes) continue;
    if (const YamlNode* name = Member(*exitCodes, "containerName"); name && containers.count(name->scalar) == 0)
      checker.Problem(path + ".onExitCodes.containerName", "names no container");
    const YamlNode* op = Member(*exitCodes, "operator");
    // Held as long long so that a number outside int32, such as 2147483648, is still compared at
    // its real value in the range check below.
    std::vector<long long> values;
    for (const YamlNode* value : Items(Member(*exitCodes, "values")))
      if (IsInteger(*value)) values.push_back(std::stoll(value->scalar));
    if (values.empty() || values.size() > 255) checker.Problem(path + ".onExitCodes.values", "needs 1 to 255 values");
    // The repeat check looks at neighbours: 1, 3, 3 is in order but has an equal pair, while 3, 1,
    // 3 is caught by the order check. An empty list passes both and is reported once, by the size
    // check.
    if (!std::is_sorted(values.begin(), values.end()) || std::adjacent_find(values.begin(), values.end()) != values.end())
      checker.Problem(path + ".onExitCodes.values", "must be in order without repeats");
    // Exit code 0 means success, so a failure rule cannot select it; with NotIn it may be listed.
    if (op && op->scalar == "In" && std::find(values.begin(), values.end(), 0) != values.end())
      checker.Problem(path + ".onExitCodes.values", "0 cannot be used with In");
    for (const long long value : values)
      if (value < INT32_MIN || value > INT32_MAX) checker.Problem(path + ".onExitCodes.values", "is not an int32");
  }

  // $(NAME) in a container's command and arguments is one of its variables
  // or the index that an indexed Job sets; a mount is of a declared volume.
  static const std::regex reference(R"(\$\(([A-Za-z_][A-Za-z0-9_]*)\))");
  // A second loop over the containers, since a resourceFieldRef can name a container that comes
  // later in the list than its own.
  for (const YamlNode* container : Items(At(spec, {"template", "spec", "containers"}))) {
    std::set<std::string> variables;
    // Without Indexed mode the variable is not counted as known, so $(JOB_COMPLETION_INDEX) is
    // reported unless the container defines it in env.
    if (indexed) variables.insert("JOB_COMPLETION_INDEX");
    for (const YamlNode* env : Items(Member(*container, "env"))) {
      if (const YamlNode* name = Member(*env, "name")) variables.insert(name->scalar);
      if (const YamlNode* field = At(*env, {"valueFrom", "resourceFieldRef", "containerName"});
          field && containers.count(field->scalar) == 0)
        checker.Problem("env resourceFieldRef.containerName " + field->scalar, "names no container");
    }
    // One word can hold several references, and the iterator visits each: "$(A)/$(B)" gives A,
    // then B. Group 1 is the name without the dollar sign and parentheses.
    for (const char* words : {"command", "args"})
      for (const YamlNode* word : Items(Member(*container, words)))
        for (std::sregex_iterator it(word->scalar.begin(), word->scalar.end(), reference), end; it != end; ++it)
          if (variables.count((*it)[1]) == 0)
            checker.Problem(std::string(words) + " " + word->scalar, "refers to no variable " + (*it)[1].str());
    for (const YamlNode* mount : Items(Member(*container, "volumeMounts")))
      if (const YamlNode* name = Member(*mount, "name"); name && volumes.count(name->scalar) == 0)
        checker.Problem("volumeMounts " + name->scalar, "is not a volume of the pod");
  }
}

}  // namespace

std::vector<std::string> JobSchemaProblems(const YamlNode& job) {
  Checker checker;
  checker.Object(job, "Job", "");
  // JobRules reads scalars and follows members without checking their kinds again, so it relies on
  // the shape the first pass has confirmed. Problems between fields therefore appear only once
  // those of the single fields are gone.
  if (checker.problems.empty()) JobRules(job, checker);
  return checker.problems;
}

}  // namespace talvik::testing
