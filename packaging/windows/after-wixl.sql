# What the installer needs beyond what wixl writes from talvik.wxs, one
# query a line, run by scripts/package-windows after environment.idt is
# imported.

# Registry values under the root of the install's scope, the user's or the
# machine's: wixl writes HKMU as 4, Windows Installer knows it as -1.
UPDATE `Registry` SET `Root` = -1 WHERE `Root` = 4

# The components of one scope.
UPDATE `Component` SET `Condition` = 'NOT ALLUSERS' WHERE `Component` = 'UserPath' OR `Component` = 'UserProgramsFolder'
UPDATE `Component` SET `Condition` = 'ALLUSERS' WHERE `Component` = 'MachinePath'

# The actions that write and remove the PATH entries of environment.idt,
# at their places in Windows Installer's standard sequence.
INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)
INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)
