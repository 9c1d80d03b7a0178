// The manifests and scripts of docs/ that run talvik-batch on a cluster:
// each parses, has the structure its batch system needs, and calls
// talvik-batch with options it takes, one shard per task.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/batch/small_yaml.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_options.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::string Doc(const char* name) { return ReadFileBytes(fs::path(TALVIK_DOCS_DIR) / name); }

using Variables = std::map<std::string, std::string>;

// A shell command's words, with line continuations joined, quotes removed
// and $NAME or ${NAME} replaced; ends at an output redirection (quoted or
// not: GNU parallel hands its words to a shell) or at the word given.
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
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && quote != '\'' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    } else if (quote == 0 && (c == ' ' || c == '\n')) {
      finish();
      if (!words.empty() && (words.back() == ">>" || words.back() == ">" || words.back() == end)) break;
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
  if (!words.empty() && (words.back() == ">>" || words.back() == ">" || words.back() == end)) words.pop_back();
  return words;
}

// The arguments of the first talvik-batch command in the words.
std::vector<std::string> BatchArguments(const std::vector<std::string>& words) {
  const auto program = std::find(words.begin(), words.end(), "talvik-batch");
  if (program == words.end()) throw std::invalid_argument("no talvik-batch command");
  return {program + 1, words.end()};
}

// The options parse, and the run does shard `index` of `count` with a
// journal of its own.
void ExpectShardRun(const std::vector<std::string>& arguments, uint64_t index, uint64_t count) {
  const BatchOptions options = ParseBatchOptions(arguments, 1);
  ASSERT_TRUE(options.shard.has_value());
  EXPECT_EQ(options.shard->index, index);
  EXPECT_EQ(options.shard->count, count);
  EXPECT_NE(options.journal.find(std::to_string(index)), std::string::npos) << options.journal;
  EXPECT_FALSE(options.listFile.empty());
}

TEST(Manifests, KubernetesIndexedJob) {
  const YamlNode job = ParseYaml(Doc("kubernetes-job.yaml"));
  EXPECT_EQ(job["apiVersion"].scalar, "batch/v1");
  EXPECT_EQ(job["kind"].scalar, "Job");
  const YamlNode& spec = job["spec"];
  EXPECT_EQ(spec["completionMode"].scalar, "Indexed");
  const uint64_t completions = std::stoull(spec["completions"].scalar);
  EXPECT_EQ(spec["template"]["spec"]["restartPolicy"].scalar, "Never");
  const YamlNode& containers = spec["template"]["spec"]["containers"];
  ASSERT_EQ(containers.sequence.size(), 1u);
  const YamlNode& container = containers.sequence[0];
  ASSERT_EQ(container["command"].sequence.size(), 1u);
  EXPECT_EQ(container["command"].sequence[0].scalar, "talvik-batch");
  // The index reaches the arguments as Kubernetes expands $(NAME).
  const std::string index = "5";
  std::vector<std::string> arguments;
  for (const YamlNode& argument : container["args"].sequence)
    arguments.push_back(std::regex_replace(argument.scalar, std::regex(R"(\$\(JOB_COMPLETION_INDEX\))"), index));
  ExpectShardRun(arguments, 5, completions);
  // Inputs, journals and results all lie on the mounted shared volume.
  const std::string mount = container["volumeMounts"].sequence[0]["mountPath"].scalar;
  const BatchOptions options = ParseBatchOptions(arguments, 1);
  for (const std::string& path : {options.listFile, options.journal, options.outputFolder})
    EXPECT_EQ(path.rfind(mount + "/", 0), 0u) << path;
  EXPECT_EQ(spec["template"]["spec"]["volumes"].sequence[0]["name"].scalar,
            container["volumeMounts"].sequence[0]["name"].scalar);
}

TEST(Manifests, SlurmArrayScript) {
  const std::string script = Doc("slurm-array.sbatch");
  std::smatch array;
  ASSERT_TRUE(std::regex_search(script, array, std::regex(R"(\n#SBATCH --array=0-(\d+)\n)")));
  const uint64_t count = std::stoull(array[1]) + 1;
  const Variables variables = {{"SLURM_ARRAY_TASK_ID", "2"},
                               {"SLURM_ARRAY_TASK_COUNT", std::to_string(count)},
                               {"SLURM_CPUS_PER_TASK", "4"}};
  const std::string command = script.substr(script.find("\ntalvik-batch ") + 1);
  ExpectShardRun(BatchArguments(ShellWords(command, variables)), 2, count);
}

TEST(Manifests, GnuParallelScript) {
  const std::string script = Doc("gnu-parallel.sh");
  const std::string command = script.substr(script.find("\nparallel ") + 1);
  std::vector<std::string> shards = ShellWords(command.substr(command.find(":::") + 3), {});
  const std::vector<std::string> words = ShellWords(command, {}, ":::");
  for (size_t k = 0; k < shards.size(); ++k) {
    EXPECT_EQ(shards[k], std::to_string(k));
    std::vector<std::string> arguments = BatchArguments(words);
    for (std::string& argument : arguments)
      argument = std::regex_replace(argument, std::regex(R"(\{\})"), shards[k]);
    ExpectShardRun(arguments, k, shards.size());
  }
}

TEST(Manifests, TheYamlReaderRefusesWhatItDoesNotKnow) {
  EXPECT_EQ(ParseYaml("a:\n- x\n- 'y z'\nb: [\"1\", 2]\n")["b"].sequence[1].scalar, "2");
  for (const char* text : {"a: 1\n  b: 2\n", "a: 1\na: 2\n", "a:\n\t- x\n", "a: |\n  text\n", "a: \"open\n",
                           "just words\n"})
    EXPECT_THROW(ParseYaml(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace talvik::testing
