// The manifests and scripts of docs/ that run talvik-batch on a cluster:
// each parses, has the structure its batch system needs, and calls
// talvik-batch with options it takes, one shard of a fixed count per task.
// The Kubernetes Jobs are checked against the Job schema; the Slurm and GNU
// parallel scripts also run for real in scripts/test-cluster.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/batch/job_schema.h"
#include "tests/batch/small_yaml.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_options.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::string Doc(const char* name) { return ReadFileBytes(fs::path(TALVIK_DOCS_DIR) / name); }

using Variables = std::map<std::string, std::string>;

// A shell command's words, as a POSIX shell splits them: line continuations
// joined, quotes removed, backslash escapes taken, $NAME and ${NAME}
// replaced; ends at an output redirection (quoted or not: GNU parallel
// hands its words to a shell) or at the word given.
std::vector<std::string> ShellWords(const std::string& text, const Variables& variables, const std::string& end = {}) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  const auto finish = [&] {
    if (inWord) words.push_back(word);
    word.clear();
    inWord = false;
  };
  const auto ended = [&] {
    return !words.empty() && (words.back() == ">>" || words.back() == ">" || words.back() == end);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\\' && quote != '\'' && next == '\n') {
      ++i;
    } else if (c == '\\' && quote == 0 && next != '\0') {
      word += text[++i];
      inWord = true;
    } else if (c == '\\' && quote == '"' && std::string("$`\"\\").find(next) != std::string::npos) {
      word += text[++i];
    } else if (quote == 0 && (c == ' ' || c == '\n')) {
      finish();
      if (ended()) break;
    } else if (quote == 0 && (c == '"' || c == '\'')) {
      quote = c;
      inWord = true;
    } else if (c == quote) {
      quote = 0;
    } else if (c == '$' && quote != '\'') {
      static const std::regex name(R"(^\{?([A-Za-z_][A-Za-z0-9_]*)\}?)");
      std::smatch match;
      const std::string rest = text.substr(i + 1);
      if (!std::regex_search(rest, match, name)) throw std::invalid_argument("a $ without a name");
      word += variables.at(match[1]);
      i += static_cast<size_t>(match.length(0));
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  finish();
  if (ended()) words.pop_back();
  return words;
}

// The arguments of the first talvik-batch command in the words.
std::vector<std::string> BatchArguments(const std::vector<std::string>& words) {
  const auto program = std::find(words.begin(), words.end(), "talvik-batch");
  if (program == words.end()) throw std::invalid_argument("no talvik-batch command");
  return {program + 1, words.end()};
}

uint64_t ScriptNumber(const std::string& script, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(script, match, std::regex(pattern))) throw std::invalid_argument("no " + pattern);
  return std::stoull(match[1]);
}

// The options parse, and the run does shard `index` of `count` below a
// root, with a journal of its own.
void ExpectShardRun(const std::vector<std::string>& arguments, uint64_t index, uint64_t count) {
  const BatchOptions options = ParseBatchOptions(arguments, 1);
  ASSERT_TRUE(options.shard.has_value());
  EXPECT_EQ(options.shard->index, index);
  EXPECT_EQ(options.shard->count, count);
  EXPECT_NE(options.journal.find("shard-" + std::to_string(index) + "."), std::string::npos) << options.journal;
  EXPECT_FALSE(options.listFile.empty());
  EXPECT_FALSE(options.root.empty());
}

// The container's arguments with $(NAME) as Kubernetes expands it.
std::vector<std::string> Expanded(const YamlNode& container, const Variables& variables) {
  std::vector<std::string> arguments;
  static const std::regex reference(R"(\$\(([A-Za-z_][A-Za-z0-9_]*)\))");
  for (const YamlNode& argument : container["args"].sequence) {
    std::string text;
    std::sregex_iterator it(argument.scalar.begin(), argument.scalar.end(), reference), end;
    size_t at = 0;
    for (; it != end; ++it) {
      text += argument.scalar.substr(at, static_cast<size_t>(it->position()) - at) + variables.at((*it)[1]);
      at = static_cast<size_t>(it->position() + it->length());
    }
    arguments.push_back(text + argument.scalar.substr(at));
  }
  return arguments;
}

TEST(Manifests, KubernetesIndexedJobAndItsSummary) {
  const std::vector<YamlNode> jobs = ParseYamlDocuments(Doc("kubernetes-job.yaml"));
  ASSERT_EQ(jobs.size(), 2u);
  for (const YamlNode& job : jobs) EXPECT_EQ(JobSchemaProblems(job), std::vector<std::string>{});
  const YamlNode& spec = jobs[0]["spec"];
  EXPECT_EQ(spec["completionMode"].scalar, "Indexed");
  const uint64_t completions = std::stoull(spec["completions"].scalar);
  const YamlNode& container = spec["template"]["spec"]["containers"].sequence.at(0);
  EXPECT_EQ(container["command"].sequence.at(0).scalar, "talvik-batch");
  const std::vector<std::string> arguments = Expanded(container, {{"JOB_COMPLETION_INDEX", "5"}, {"CPUS", "2"}});
  ExpectShardRun(arguments, 5, completions);
  // Inputs, journals and results all lie on the mounted shared volume.
  const std::string mount = container["volumeMounts"].sequence.at(0)["mountPath"].scalar;
  const BatchOptions options = ParseBatchOptions(arguments, 1);
  for (const std::string& path : {options.listFile, options.journal, options.outputFolder, options.root})
    EXPECT_EQ(path.rfind(mount + "/", 0), 0u) << path;
  // Usage errors fail their index at once; what a kill or a lost node ends is retried.
  std::map<std::string, std::string> actionOfExitCode;
  for (const YamlNode& rule : spec["podFailurePolicy"]["rules"].sequence)
    for (const auto& [key, value] : rule.mapping)
      if (key == "onExitCodes")
        for (const YamlNode& code : value["values"].sequence) actionOfExitCode[code.scalar] = rule["action"].scalar;
  EXPECT_EQ(actionOfExitCode, (std::map<std::string, std::string>{{"1", "FailIndex"}, {"2", "FailIndex"}}));

  // The summary reads every shard's journal.
  const YamlNode& summary = jobs[1]["spec"]["template"]["spec"]["containers"].sequence.at(0);
  const BatchOptions summed = ParseBatchOptions(Expanded(summary, {}), 1);
  EXPECT_TRUE(summed.summary);
  ASSERT_EQ(summed.inputs.size(), completions);
  for (uint64_t k = 0; k < completions; ++k) {
    std::string journal = options.journal;
    journal.replace(journal.find("shard-5."), 8, "shard-" + std::to_string(k) + ".");
    EXPECT_EQ(summed.inputs[k], journal);
  }
}

// What the API server refuses, the schema check finds.
TEST(Manifests, TheJobSchemaCheckFindsWhatTheServerRefuses) {
  const std::string manifest = Doc("kubernetes-job.yaml");
  const std::string shards = manifest.substr(0, manifest.find("\n---\n") + 1);
  const struct {
    std::string from, to, problem;
  } cases[] = {
      {"  backoffLimitPerIndex: 3", "  backofLimitPerIndex: 3", "spec.backofLimitPerIndex: is not a field of JobSpec"},
      {"  completions: 8", "  completions: \"8\"", "spec.completions: is not an integer"},
      {"  backoffLimitPerIndex: 3\n  maxFailedIndexes: 8\n", "", "spec.podFailurePolicy.rules[0].action: FailIndex needs backoffLimitPerIndex"},
      {"      restartPolicy: Never", "      restartPolicy: OnFailure", "spec.podFailurePolicy: needs restartPolicy Never"},
      {"      restartPolicy: Never", "      restartPolicy: Always", "spec.template.spec.restartPolicy: must be Never or OnFailure in a Job"},
      {"values: [2]", "values: [0, 2]", "spec.podFailurePolicy.rules[0].onExitCodes.values: 0 cannot be used with In"},
      {"values: [2]", "values: [2, 1]", "spec.podFailurePolicy.rules[0].onExitCodes.values: must be in order without repeats"},
      {"- action: FailIndex", "- action: Fail", "spec.podFailurePolicy.rules[0].action: \"Fail\" is not one of its values"},
      {"memory: 2Gi", "memory: 2 Gi", "spec.template.spec.containers[0].resources.limits.memory: is not a quantity"},
      {"  completionMode: Indexed\n", "", "spec.backoffLimitPerIndex: needs completionMode Indexed"},
      {"  maxFailedIndexes: 8", "  maxFailedIndexes: 9", "spec.maxFailedIndexes: is more than completions"},
      {"\"$(CPUS)\"", "\"$(CPU)\"", "args $(CPU): refers to no variable CPU"},
      {"mountPath: /archive", "mountPath: /archive\n              readOnly: yes",
       "spec.template.spec.containers[0].volumeMounts[0].readOnly: is not true or false"},
      {"containerName: talvik-batch\n          operator: In\n          values: [2]",
       "containerName: talvik\n          operator: In\n          values: [2]",
       "spec.podFailurePolicy.rules[0].onExitCodes.containerName: names no container"},
      {"resource: requests.cpu", "resource: requests.cpus",
       "spec.template.spec.containers[0].env[0].valueFrom.resourceFieldRef.resource: \"requests.cpus\" is not one of its values"},
  };
  EXPECT_EQ(JobSchemaProblems(ParseYaml(shards)), std::vector<std::string>{});
  for (const auto& c : cases) {
    const size_t at = shards.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    std::string broken = shards;
    broken.replace(at, c.from.size(), c.to);
    const std::vector<std::string> problems = JobSchemaProblems(ParseYaml(broken));
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
        << c.problem << "\nfound: " << ::testing::PrintToString(problems);
  }
}

TEST(Manifests, SlurmArrayScript) {
  const std::string script = Doc("slurm-array.sbatch");
  const uint64_t count = ScriptNumber(script, R"(\n#SBATCH --array=0-(\d+)\n)") + 1;
  // N is a number of the script, not the count of the tasks submitted.
  EXPECT_EQ(ScriptNumber(script, R"(\nshards=(\d+)\n)"), count);
  // It starts on a node of two processors, and its log needs no folder made first.
  EXPECT_LE(ScriptNumber(script, R"(\n#SBATCH --cpus-per-task=(\d+)\n)"), 2u);
  std::smatch output;
  ASSERT_TRUE(std::regex_search(script, output, std::regex(R"(\n#SBATCH --output=(\S+)\n)")));
  EXPECT_EQ(output[1].str().find('/'), std::string::npos) << output[1];
  const Variables variables = {{"archive", "/shared/archive"}, {"k", "2"}, {"shards", std::to_string(count)},
                               {"SLURM_CPUS_PER_TASK", "2"}};
  const std::string command = script.substr(script.find("\ntalvik-batch ") + 1);
  ExpectShardRun(BatchArguments(ShellWords(command, variables)), 2, count);
}

TEST(Manifests, GnuParallelScript) {
  const std::string script = Doc("gnu-parallel.sh");
  const uint64_t count = ScriptNumber(script, R"(\nshards=(\d+)\n)");
  const std::string command = script.substr(script.find("\nparallel ") + 1);
  EXPECT_EQ(command.substr(command.find(":::"), 28), "::: $(seq 0 $((shards - 1)))");
  const std::vector<std::string> words =
      ShellWords(command, {{"archive", "/shared/archive"}, {"shards", std::to_string(count)}}, ":::");
  const auto shell = std::find_if(words.begin(), words.end(), [](const std::string& w) { return w.rfind("talvik-batch ", 0) == 0; });
  ASSERT_NE(shell, words.end());
  for (uint64_t k = 0; k < count; ++k) {
    const std::string line = std::regex_replace(*shell, std::regex(R"(\{\})"), std::to_string(k));
    ExpectShardRun(BatchArguments(ShellWords(line, {})), k, count);
  }
  EXPECT_NE(script.find("\nexec talvik-batch --summary \"$archive\"/journals/shard-*.journal\n"), std::string::npos);
}

TEST(Manifests, TheYamlReaderRefusesWhatItDoesNotKnow) {
  EXPECT_EQ(ParseYaml("a:\n- x\n- 'y z'\nb: [\"1\", 2]\n")["b"].sequence[1].scalar, "2");
  EXPECT_TRUE(ParseYaml("a: \"1\"\n")["a"].quoted);
  EXPECT_EQ(ParseYamlDocuments("a: 1\n---\nb: 2\n").at(1)["b"].scalar, "2");
  for (const char* text : {"a: 1\n  b: 2\n", "a: 1\na: 2\n", "a:\n\t- x\n", "a: |\n  text\n", "a: \"open\n",
                           "just words\n"})
    EXPECT_THROW(ParseYaml(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace talvik::testing
