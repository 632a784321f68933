// A .NET program that reads and writes the player file with the BinaryFormatter, as a C# build of
// the game would: the journey tests check the game's file against it. Its assembly is named
// "Arcwyn", version 1.0.0.0, and declares PlayerData and LevelInfo as the game's record has them.
//   mono Arcwyn.exe read FILE                                  prints the record on one line
//   mono Arcwyn.exe write FILE CURRENT_LEVEL MONEY [LEVEL:STARS ...]
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class LevelInfo {
    public int level;
    public int stars;

    public LevelInfo(int level, int stars) {
        this.level = level;
        this.stars = stars;
    }
}

[Serializable]
public class PlayerData {
    public int currentLevel = 1;
    public int money = 0;
    public List<LevelInfo> levels = new List<LevelInfo>();
}

public static class PlayerFilePeer {
    static string Describe(PlayerData d) {
        var parts = new List<string>();
        if (d.levels != null)
            foreach (var l in d.levels) parts.Add(l.level + ":" + l.stars);
        return "currentLevel=" + d.currentLevel + " money=" + d.money +
               " levels=" + (d.levels == null ? "null" : string.Join(",", parts));
    }

    public static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "read") {
            using (var file = File.OpenRead(args[1])) {
                var record = (PlayerData)new BinaryFormatter().Deserialize(file);
                Console.WriteLine(Describe(record));
            }
            return 0;
        }
        if (args.Length >= 4 && args[0] == "write") {
            var record = new PlayerData { currentLevel = int.Parse(args[2]), money = int.Parse(args[3]) };
            for (int i = 4; i < args.Length; ++i) {
                var pair = args[i].Split(':');
                record.levels.Add(new LevelInfo(int.Parse(pair[0]), int.Parse(pair[1])));
            }
            using (var file = File.Create(args[1])) new BinaryFormatter().Serialize(file, record);
            return 0;
        }
        Console.Error.WriteLine("usage: read FILE | write FILE CURRENT_LEVEL MONEY [LEVEL:STARS ...]");
        return 2;
    }
}
