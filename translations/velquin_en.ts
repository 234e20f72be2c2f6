<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Velquin</name>
    <message>
        <source>xtb 计算的图形界面</source>
        <translation>Graphical front end for xtb calculations</translation>
    </message>
    <message>
        <source>要选择的分子结构文件</source>
        <translation>Molecular structure file to select</translation>
    </message>
    <message>
        <source>Velquin 需要图形界面：没有可用的显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。
</source>
        <translation>Velquin needs a graphical session: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).
</translation>
    </message>
    <message>
        <source>重新启动 Velquin 后生效</source>
        <translation>Takes effect when Velquin restarts</translation>
    </message>
    <message>
        <source>计算输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>批量</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>构象</source>
        <translation>Conformers</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>这个分子还没有计算结果。
</source>
        <translation>This molecule has no results yet.
</translation>
    </message>
    <message>
        <source>集群配置 %1 已不存在，运行位置设为本机。
</source>
        <translation>Cluster profile %1 no longer exists; the run location is set to this computer.
</translation>
    </message>
    <message>
        <source>没有选择任何文件</source>
        <translation>No file selected</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1：%2</source>
        <translation>Cannot create folder %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>obabel 无法转换这个分子：%1</source>
        <translation>obabel cannot convert this molecule: %1</translation>
    </message>
    <message>
        <source>obabel 读不出 %1 中的分子：%2</source>
        <translation>obabel cannot read the molecules in %1: %2</translation>
    </message>
    <message>
        <source>%1 读不出来：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 中没有分子</source>
        <translation>%1 contains no molecule</translation>
    </message>
    <message>
        <source>%1 中没有一个分子可以计算：%2</source>
        <translation>None of the molecules in %1 can be computed: %2</translation>
    </message>
    <message>
        <source>%1 是空的</source>
        <translation>%1 is empty</translation>
    </message>
    <message>
        <source>obabel 没有说明原因</source>
        <translation>obabel gave no reason</translation>
    </message>
    <message>
        <source>obabel 未能在 %1 秒内完成，已被终止</source>
        <translation>obabel did not finish within %1 s and was terminated</translation>
    </message>
    <message>
        <source>无法启动 obabel：%1</source>
        <translation>Cannot start obabel: %1</translation>
    </message>
    <message>
        <source>obabel 异常结束：%1</source>
        <translation>obabel ended abnormally: %1</translation>
    </message>
    <message>
        <source>obabel 无法从 SMILES “%1” 生成三维结构：%2</source>
        <translation>obabel cannot generate a 3D structure from SMILES &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>文件 %1 不存在</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>%1 不是文件</source>
        <translation>%1 is not a file</translation>
    </message>
    <message>
        <source>文件 %1 读不出来（没有读取权限）</source>
        <translation>Cannot read file %1 (no read permission)</translation>
    </message>
    <message>
        <source>第%1行的字符%2 (U+%3) 无法用GBK编码</source>
        <translation>Character %2 (U+%3) on line %1 cannot be encoded in GBK</translation>
    </message>
    <message>
        <source>无法用GBK编码</source>
        <translation>cannot be encoded in GBK</translation>
    </message>
    <message>
        <source>此系统不支持GBK编码</source>
        <translation>This system does not support the GBK encoding</translation>
    </message>
    <message>
        <source>找不到集群作业 </source>
        <translation>Cluster job not found: </translation>
    </message>
    <message>
        <source>无法读取：</source>
        <translation>Cannot read: </translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>超出时间限制</source>
        <translation>time limit exceeded</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>节点故障</source>
        <translation>node failure</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>退出码不为零</source>
        <translation>non-zero exit code</translation>
    </message>
    <message>
        <source>被抢占</source>
        <translation>preempted</translation>
    </message>
    <message>
        <source>节点启动失败</source>
        <translation>node boot failure</translation>
    </message>
    <message>
        <source>超过截止时间</source>
        <translation>deadline exceeded</translation>
    </message>
    <message>
        <source>文件里没有振动模式（“Frequencies --”）</source>
        <translation>The file contains no vibrational modes (&quot;Frequencies --&quot;)</translation>
    </message>
    <message>
        <source>文件不完整：第%1行后就结束了</source>
        <translation>The file is incomplete: it ends after line %1</translation>
    </message>
    <message>
        <source>第%1行读不出：“%2”</source>
        <translation>Cannot read line %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>文件里没有结构（“Standard orientation:”）</source>
        <translation>The file contains no structure (&quot;Standard orientation:&quot;)</translation>
    </message>
    <message>
        <source>没有第 %1 帧</source>
        <translation>There is no frame %1</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 已被改写，读不出第 %2 帧</source>
        <translation>%1 has been rewritten; frame %2 cannot be read</translation>
    </message>
    <message>
        <source>文件里没有“$vibrational spectrum”</source>
        <translation>The file has no &quot;$vibrational spectrum&quot;</translation>
    </message>
    <message>
        <source>第%1行之前没有振动模式</source>
        <translation>No vibrational modes before line %1</translation>
    </message>
    <message>
        <source>第%1行读不出振动模式：“%2”</source>
        <translation>Cannot read the vibrational mode on line %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>文件不完整：没有“$end”</source>
        <translation>The file is incomplete: no &quot;$end&quot;</translation>
    </message>
    <message>
        <source>第%1行写着%2个原子，但第%3行又多出一个原子</source>
        <translation>Line %1 gives %2 atoms, but line %3 has one atom more</translation>
    </message>
    <message>
        <source>第%1行应是原子数，却是“%2”</source>
        <translation>Line %1 should be the number of atoms, but reads &quot;%2&quot;</translation>
    </message>
    <message>
        <source>第%1行的原子数是0，没有原子</source>
        <translation>Line %1 gives 0 atoms: there are no atoms</translation>
    </message>
    <message>
        <source>第%1行写着%2个原子，但只有%3个原子行</source>
        <translation>Line %1 gives %2 atoms, but there are only %3 atom lines</translation>
    </message>
    <message>
        <source>第%1行读不出原子（应为元素符号和三个坐标）：“%2”</source>
        <translation>Cannot read an atom on line %1 (expected an element symbol and three coordinates): &quot;%2&quot;</translation>
    </message>
    <message>
        <source>第%1行的元素符号“%2”无法识别</source>
        <translation>Unknown element symbol &quot;%2&quot; on line %1</translation>
    </message>
    <message>
        <source>第%1行的原子标签“%2”会被 xtb 读成 %3（它把隔开的两个字母拼成元素符号）</source>
        <translation>xtb would read the atom label &quot;%2&quot; on line %1 as %3 (it joins two separate letters into an element symbol)</translation>
    </message>
    <message>
        <source>第%1行写着%2个原子，但其后的速度只有%3行</source>
        <translation>Line %1 gives %2 atoms, but only %3 velocity lines follow</translation>
    </message>
    <message>
        <source>文件开头有 UTF-8 的字节顺序标记（BOM），xtb 读不了这样的文件，请另存为不带 BOM 的文本</source>
        <translation>The file starts with a UTF-8 byte order mark (BOM), which xtb cannot read; save it as text without a BOM</translation>
    </message>
    <message>
        <source>文件是空的，没有原子</source>
        <translation>The file is empty: there are no atoms</translation>
    </message>
    <message>
        <source>继续跟踪作业数组 %1（%2）
</source>
        <translation>Following job array %1 again (%2)
</translation>
    </message>
    <message>
        <source>没有要计算的分子。</source>
        <translation>There are no molecules to compute.</translation>
    </message>
    <message>
        <source>无法读取 Slurm 的配置：%1</source>
        <translation>Cannot read Slurm&apos;s configuration: %1</translation>
    </message>
    <message>
        <source>Slurm 的配置（scontrol show config）里没有 MaxArraySize。</source>
        <translation>Slurm&apos;s configuration (scontrol show config) has no MaxArraySize.</translation>
    </message>
    <message>
        <source>这个集群不接受作业数组（MaxArraySize = 0）。</source>
        <translation>This cluster does not accept job arrays (MaxArraySize = 0).</translation>
    </message>
    <message>
        <source>作业数组可能已经提交，作业文件夹保留在 %1
</source>
        <translation>The job array may have been submitted; its job folder is kept at %1
</translation>
    </message>
    <message>
        <source>已提交作业数组 %1：%2 个分子，%3 个任务，每个任务至多 %4 个分子；作业文件夹 %5
</source>
        <translation>Submitted job array %1: %2 molecules, %3 tasks, at most %4 molecules per task; job folder %5
</translation>
    </message>
    <message>
        <source>已重新连接登录节点
</source>
        <translation>Reconnected to the login node
</translation>
    </message>
    <message>
        <source>查询作业数组 %1 的状态失败：%2
</source>
        <translation>Querying the state of job array %1 failed: %2
</translation>
    </message>
    <message>
        <source>Slurm 已不再记录任务 %1
</source>
        <translation>Slurm no longer knows task %1
</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>任务 %1 结束：%2%3
</source>
        <translation>Task %1 ended: %2%3
</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>无法连接登录节点，%1 秒后重试…
</source>
        <translation>Cannot connect to the login node; retrying in %1 s…
</translation>
    </message>
    <message>
        <source>%1
作业数组 %2 的作业文件夹保留在 %3</source>
        <translation>%1
The job folder of job array %2 is kept at %3</translation>
    </message>
    <message>
        <source>已取消作业数组 %1（scancel）
</source>
        <translation>Cancelled job array %1 (scancel)
</translation>
    </message>
    <message>
        <source>ERROR: 取消作业数组 %1 失败：%2
</source>
        <translation>ERROR: cancelling job array %1 failed: %2
</translation>
    </message>
    <message>
        <source>取回结果失败：%1
作业数组 %2 的作业文件夹保留在 %3</source>
        <translation>Fetching the results failed: %1
The job folder of job array %2 is kept at %3</translation>
    </message>
    <message>
        <source>已在提交之前停止，没有提交作业数组
</source>
        <translation>Stopped before submitting; no job array was submitted
</translation>
    </message>
    <message>
        <source>ERROR: 无法删除作业文件夹 %1：%2
</source>
        <translation>ERROR: cannot delete job folder %1: %2
</translation>
    </message>
    <message>
        <source>请填写配置名称。</source>
        <translation>Enter a profile name.</translation>
    </message>
    <message>
        <source>请填写登录节点（user@host）。</source>
        <translation>Enter the login node (user@host).</translation>
    </message>
    <message>
        <source>登录节点不能以 - 开头，也不能含空白。</source>
        <translation>The login node must not start with - or contain white space.</translation>
    </message>
    <message>
        <source>其他 sbatch 选项无法拆分（引号没有配对，或以反斜杠结尾）。</source>
        <translation>The other sbatch options cannot be split (unpaired quotes, or a trailing backslash).</translation>
    </message>
    <message>
        <source>提交作业时没有收到作业号：下次启动时会按作业名在 Slurm 里查找这个作业。</source>
        <translation>No job ID came back on submission: at the next start, Velquin looks the job up in Slurm by its name.</translation>
    </message>
    <message>
        <source>继续跟踪作业 %1（%2）
</source>
        <translation>Following job %1 again (%2)
</translation>
    </message>
    <message>
        <source>作业可能已经提交，已保留在跟踪列表中，下次启动时按作业名查找
</source>
        <translation>The job may have been submitted; it stays in the followed list and is looked up by name at the next start
</translation>
    </message>
    <message>
        <source>已提交作业 %1，作业文件夹 %2
</source>
        <translation>Submitted job %1, job folder %2
</translation>
    </message>
    <message>
        <source>查询作业 %1 的状态失败：%2
</source>
        <translation>Querying the state of job %1 failed: %2
</translation>
    </message>
    <message>
        <source>Slurm 已不再记录作业 %1
</source>
        <translation>Slurm no longer knows job %1
</translation>
    </message>
    <message>
        <source>作业 %1 结束：%2%3
</source>
        <translation>Job %1 ended: %2%3
</translation>
    </message>
    <message>
        <source>作业已重新排队，xtb 从头开始
</source>
        <translation>The job was requeued; xtb starts again from the beginning
</translation>
    </message>
    <message>
        <source>作业 %1 %2
</source>
        <translation>Job %1 %2
</translation>
    </message>
    <message>
        <source>已取消作业 %1（scancel）
</source>
        <translation>Cancelled job %1 (scancel)
</translation>
    </message>
    <message>
        <source>ERROR: 取消作业 %1 失败：%2
</source>
        <translation>ERROR: cancelling job %1 failed: %2
</translation>
    </message>
    <message>
        <source>作业仍在集群上运行，已保留在跟踪列表中
</source>
        <translation>The job is still running on the cluster and stays in the followed list
</translation>
    </message>
    <message>
        <source>取回结果失败：%1
作业文件夹保留在 %2</source>
        <translation>Fetching the results failed: %1
The job folder is kept at %2</translation>
    </message>
    <message>
        <source>已停止取回结果；作业 %1 的文件夹保留在 %2，仍在跟踪列表中
</source>
        <translation>Stopped fetching the results; the folder of job %1 is kept at %2 and the job stays in the followed list
</translation>
    </message>
    <message>
        <source>取回结果已停止，作业文件夹保留在 %1</source>
        <translation>Fetching stopped; the job folder is kept at %1</translation>
    </message>
    <message>
        <source>从登录节点收到的文件不完整。</source>
        <translation>The files received from the login node are incomplete.</translation>
    </message>
    <message>
        <source>无法查询：%1</source>
        <translation>Cannot query: %1</translation>
    </message>
    <message>
        <source>没有提交（作业文件夹 %1 不存在），不再跟踪</source>
        <translation>Not submitted (job folder %1 does not exist); no longer followed</translation>
    </message>
    <message>
        <source>没有提交（Slurm 里没有作业 %1），不再跟踪；作业文件夹 %2 保留在集群上</source>
        <translation>Not submitted (Slurm has no job %1); no longer followed. Job folder %2 is kept on the cluster</translation>
    </message>
    <message>
        <source>提交时没有收到作业号，已按作业名 %1 找到；</source>
        <translation>No job ID came back on submission; found by job name %1; </translation>
    </message>
    <message>
        <source>已要求停止，现已取消（scancel）</source>
        <translation>Stop requested, now cancelled (scancel)</translation>
    </message>
    <message>
        <source>已要求停止，但取消失败：%1</source>
        <translation>Stop requested, but cancelling failed: %1</translation>
    </message>
    <message>
        <source>已结束（Slurm 已不再记录这个作业），结果尚未取回</source>
        <translation>Ended (Slurm no longer knows this job); results not fetched yet</translation>
    </message>
    <message>
        <source>已结束：%1%2，结果尚未取回</source>
        <translation>Ended: %1%2; results not fetched yet</translation>
    </message>
    <message>
        <source>没有收到作业号的作业（%1，%2）</source>
        <translation>Job without an ID (%1, %2)</translation>
    </message>
    <message>
        <source>作业 %1（%2，%3）</source>
        <translation>Job %1 (%2, %3)</translation>
    </message>
    <message>
        <source>没有退出记录（%1）</source>
        <translation>No exit record (%1)</translation>
    </message>
    <message>
        <source>xtb 的输出缺少正常结束的一行“normal termination of xtb”</source>
        <translation>xtb&apos;s output lacks the closing line &quot;normal termination of xtb&quot;</translation>
    </message>
    <message>
        <source>作业 %1 的结果不完整：%2。</source>
        <translation>The results of job %1 are incomplete: %2.</translation>
    </message>
    <message>
        <source>作业文件夹不存在：%1</source>
        <translation>The job folder does not exist: %1</translation>
    </message>
    <message>
        <source>无法建立作业文件夹 %1：
%2</source>
        <translation>Cannot create job folder %1:
%2</translation>
    </message>
    <message>
        <source>sbatch 拒绝了作业：
</source>
        <translation>sbatch refused the job:
</translation>
    </message>
    <message>
        <source>sbatch 没有给出作业号：
</source>
        <translation>sbatch gave no job ID:
</translation>
    </message>
    <message>
        <source>无法启动 %1：%2</source>
        <translation>Cannot start %1: %2</translation>
    </message>
    <message>
        <source>文件夹已存在或无法建立</source>
        <translation>the folder exists or cannot be created</translation>
    </message>
    <message>
        <source>无法删除 %1</source>
        <translation>Cannot delete %1</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>作业文件夹里没有结果文件
</source>
        <translation>The job folder holds no result files
</translation>
    </message>
    <message>
        <source>已停止的作业 %1 的结果取回到子文件夹 %2：%3
</source>
        <translation>Results of stopped job %1 fetched into subfolder %2: %3
</translation>
    </message>
    <message>
        <source>已取回结果到 %1：%2
</source>
        <translation>Results fetched to %1: %2
</translation>
    </message>
    <message>
        <source>找不到集群配置 </source>
        <translation>Cluster profile not found: </translation>
    </message>
    <message>
        <source>排队中</source>
        <translation>pending</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>running</translation>
    </message>
    <message>
        <source>被管理员挂起，JobHeldAdmin</source>
        <translation>held by an administrator, JobHeldAdmin</translation>
    </message>
    <message>
        <source>被用户挂起，JobHeldUser</source>
        <translation>held by the user, JobHeldUser</translation>
    </message>
    <message>
        <source>登录节点上的命令失败（退出码 %1）：
%2</source>
        <translation>The command on the login node failed (exit code %1):
%2</translation>
    </message>
    <message>
        <source>无法启动 ssh：%1</source>
        <translation>Cannot start ssh: %1</translation>
    </message>
    <message>
        <source>登录节点 %1 拒绝了登录（密钥未被接受）：
%2</source>
        <translation>Login node %1 refused the login (key not accepted):
%2</translation>
    </message>
    <message>
        <source>登录节点 %1 的主机密钥未通过检查：
%2</source>
        <translation>The host key of login node %1 failed the check:
%2</translation>
    </message>
    <message>
        <source>无法连接登录节点 %1：
%2</source>
        <translation>Cannot connect to login node %1:
%2</translation>
    </message>
    <message>
        <source>不是单纯的文件名</source>
        <translation>not a plain file name</translation>
    </message>
    <message>
        <source>obabel 的输出不是有效的文本</source>
        <translation>obabel&apos;s output is not valid text</translation>
    </message>
    <message>
        <source>正在准备批量计算...</source>
        <translation>Preparing the batch...</translation>
    </message>
    <message>
        <source>准备批量计算：%1
</source>
        <translation>Preparing the batch: %1
</translation>
    </message>
    <message>
        <source>已停止准备批量计算。批量计算未开始。
</source>
        <translation>Stopped preparing the batch. The batch did not start.
</translation>
    </message>
    <message>
        <source>批量计算未开始</source>
        <translation>Batch not started</translation>
    </message>
    <message>
        <source>继续批量计算：文件夹 %1
</source>
        <translation>Resuming the batch: folder %1
</translation>
    </message>
    <message>
        <source>
批量计算未开始。
</source>
        <translation>
The batch did not start.
</translation>
    </message>
    <message>
        <source>  %1 %2：已拒绝：%3
</source>
        <translation>  %1 %2: refused: %3
</translation>
    </message>
    <message>
        <source>ERROR: 集群配置 %1 已不存在。
批量计算未开始。
</source>
        <translation>ERROR: cluster profile %1 no longer exists.
The batch did not start.
</translation>
    </message>
    <message>
        <source>批量计算：%1 个分子，文件夹 %2，本机同时运行 %3 个
</source>
        <translation>Batch: %1 molecules, folder %2, %3 at a time on this computer
</translation>
    </message>
    <message>
        <source>批量计算：%1 个分子，文件夹 %2，在集群 %3 上作为作业数组运行
</source>
        <translation>Batch: %1 molecules, folder %2, as a job array on cluster %3
</translation>
    </message>
    <message>
        <source>  %1 %2：%3</source>
        <translation>  %1 %2: %3</translation>
    </message>
    <message>
        <source>批量计算结束：%1
</source>
        <translation>Batch finished: %1
</translation>
    </message>
    <message>
        <source>作为批量计算运行（%1 个分子）</source>
        <translation>Run as a batch (%1 molecules)</translation>
    </message>
    <message>
        <source>有未完成的批量计算：%1（已完成 %2/%3）。按“继续批量计算”运行其余的分子。
</source>
        <translation>There is an unfinished batch: %1 (%2/%3 done). Press &quot;Resume batch&quot; to run the remaining molecules.
</translation>
    </message>
    <message>
        <source>其余的分子会作为新的作业数组重新提交到集群 %1；上次的作业数组若仍在运行，不再跟踪。
</source>
        <translation>The remaining molecules are submitted again as a new job array to cluster %1; the previous job array, if still running, is no longer followed.
</translation>
    </message>
    <message>
        <source>继续批量计算</source>
        <translation>Resume batch</translation>
    </message>
    <message>
        <source>批量计算的分子会列在这里：选择多个文件，或一个含多个分子的文件并选择作为批量计算运行。</source>
        <translation>The molecules of a batch are listed here: choose several files, or one file with several molecules and run it as a batch.</translation>
    </message>
    <message>
        <source>导出结构…</source>
        <translation>Export structures…</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>批量计算的分子</source>
        <translation>Molecules of the batch</translation>
    </message>
    <message>
        <source>本机同时计算</source>
        <translation>Run here</translation>
    </message>
    <message>
        <source> 个分子</source>
        <translation> at once</translation>
    </message>
    <message>
        <source>导出结构</source>
        <translation>Export structures</translation>
    </message>
    <message>
        <source>SDF 文件 (*.sdf)</source>
        <translation>SDF files (*.sdf)</translation>
    </message>
    <message>
        <source>XYZ 文件 (*.xyz)</source>
        <translation>XYZ files (*.xyz)</translation>
    </message>
    <message>
        <source>导出结构失败：
</source>
        <translation>Exporting the structures failed:
</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>这些分子的结构无法读取，未导出：
</source>
        <translation>These molecules&apos; structures cannot be read and were not exported:
</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>导出 CSV 失败：</source>
        <translation>Exporting the CSV failed: </translation>
    </message>
    <message>
        <source>未完成的批量计算 %1 不再提示继续。
</source>
        <translation>Velquin will no longer offer to resume the unfinished batch %1.
</translation>
    </message>
    <message>
        <source>批量计算的第 %1 个分子：%2
运行命令: %3
</source>
        <translation>Molecule %1 of the batch: %2
Command: %3
</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>分子</source>
        <translation>Molecule</translation>
    </message>
    <message>
        <source>式</source>
        <translation>Formula</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>能量 (Eh)</source>
        <translation>Energy (Eh)</translation>
    </message>
    <message>
        <source>虚频</source>
        <translation>Imag. freq.</translation>
    </message>
    <message>
        <source>用时 (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>done</translation>
    </message>
    <message>
        <source>未收敛</source>
        <translation>not converged</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>已拒绝</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>已完成 %1/%2</source>
        <translation>%1/%2 done</translation>
    </message>
    <message>
        <source>（失败 %1）</source>
        <translation> (%1 failed)</translation>
    </message>
    <message>
        <source>序号,分子,式,状态,能量 (Eh),ΔE (kcal/mol),HOMO-LUMO gap (eV),虚频,用时 (s),原因</source>
        <translation>No.,Molecule,Formula,State,Energy (Eh),ΔE (kcal/mol),HOMO-LUMO gap (eV),Imaginary frequencies,Time (s),Reason</translation>
    </message>
    <message>
        <source>无法保存集群配置到 %1。请确认可以写入这个文件。</source>
        <translation>Cannot save the cluster profiles to %1. Make sure the file can be written.</translation>
    </message>
    <message>
        <source>集群配置</source>
        <translation>Cluster profile</translation>
    </message>
    <message>
        <source>本机就是登录节点（直接运行 sbatch）</source>
        <translation>This computer is the login node (runs sbatch directly)</translation>
    </message>
    <message>
        <source>按 ssh 配置</source>
        <translation>As in the ssh configuration</translation>
    </message>
    <message>
        <source>相对于主目录，或绝对路径</source>
        <translation>Relative to the home folder, or absolute</translation>
    </message>
    <message>
        <source>Slurm 默认</source>
        <translation>Slurm&apos;s default</translation>
    </message>
    <message>
        <source>例如 2:00:00</source>
        <translation>e.g. 2:00:00</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>一批分子作为一个作业数组提交时，最多同时运行的任务数（sbatch --array 的 %K）</source>
        <translation>How many tasks may run at once when a batch is submitted as one job array (%K of sbatch --array)</translation>
    </message>
    <message>
        <source>例如 8G</source>
        <translation>e.g. 8G</translation>
    </message>
    <message>
        <source>例如 --qos=normal</source>
        <translation>e.g. --qos=normal</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>登录节点</source>
        <translation>Login node</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>远程文件夹</source>
        <translation>Remote folder</translation>
    </message>
    <message>
        <source>分区 (partition)</source>
        <translation>Partition</translation>
    </message>
    <message>
        <source>时间限制</source>
        <translation>Time limit</translation>
    </message>
    <message>
        <source>每个任务的 CPU 数</source>
        <translation>CPUs per task</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>数组任务同时运行上限</source>
        <translation>Array tasks at once</translation>
    </message>
    <message>
        <source>账户 (account)</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>其他 sbatch 选项</source>
        <translation>Other sbatch options</translation>
    </message>
    <message>
        <source>运行 xtb 之前的命令</source>
        <translation>Commands before xtb</translation>
    </message>
    <message>
        <source>已有同名的集群配置。</source>
        <translation>A cluster profile of this name already exists.</translation>
    </message>
    <message>
        <source>能量比较</source>
        <translation>Energy comparison</translation>
    </message>
    <message>
        <source>能量比较（相对最低者）</source>
        <translation>Energies relative to the lowest</translation>
    </message>
    <message>
        <source>复制为表格</source>
        <translation>Copy as table</translation>
    </message>
    <message>
        <source>把比较表按制表符分隔复制到剪贴板</source>
        <translation>Copy the comparison to the clipboard, tab-separated</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ERROR: 无法创建临时文件夹：%1
构象搜索未开始。
</source>
        <translation>ERROR: cannot create a temporary folder: %1
The conformer search did not start.
</translation>
    </message>
    <message>
        <source>遗传算法</source>
        <translation>genetic algorithm</translation>
    </message>
    <message>
        <source>构象搜索：%1，用 Open Babel（%2）生成构象…
</source>
        <translation>Conformer search: %1, generating conformers with Open Babel (%2)…
</translation>
    </message>
    <message>
        <source>正在生成构象...</source>
        <translation>Generating conformers...</translation>
    </message>
    <message>
        <source>构象搜索已停止。</source>
        <translation>Conformer search stopped.</translation>
    </message>
    <message>
        <source>ERROR: 生成构象失败：%1
构象搜索未完成。</source>
        <translation>ERROR: generating conformers failed: %1
The conformer search did not finish.</translation>
    </message>
    <message>
        <source>ERROR: Open Babel 没有生成任何构象。构象搜索未完成。</source>
        <translation>ERROR: Open Babel generated no conformers. The conformer search did not finish.</translation>
    </message>
    <message>
        <source>
构象搜索未完成。</source>
        <translation>
The conformer search did not finish.</translation>
    </message>
    <message>
        <source>GFN-FF 预优化</source>
        <translation>GFN-FF pre-optimisation</translation>
    </message>
    <message>
        <source>优化</source>
        <translation>optimisation</translation>
    </message>
    <message>
        <source>频率计算 (ohess)</source>
        <translation>frequencies (ohess)</translation>
    </message>
    <message>
        <source>构象搜索：%1 %2 个构象。
</source>
        <translation>Conformer search: %1 of %2 conformers.
</translation>
    </message>
    <message>
        <source>构象搜索：%1 %2 个构象…</source>
        <translation>Conformer search: %1 of %2 conformers…</translation>
    </message>
    <message>
        <source>ERROR: GFN-FF 没有优化成功任何构象。构象搜索未完成。</source>
        <translation>ERROR: GFN-FF optimised none of the conformers. The conformer search did not finish.</translation>
    </message>
    <message>
        <source>构象系综已写入 %1
</source>
        <translation>Conformer ensemble written to %1
</translation>
    </message>
    <message>
        <source>构象搜索结束：</source>
        <translation>Conformer search finished: </translation>
    </message>
    <message>
        <source>先用 GFN-FF 预优化每个构象</source>
        <translation>Pre-optimise each conformer with GFN-FF first</translation>
    </message>
    <message>
        <source>构象搜索</source>
        <translation>Conformer search</translation>
    </message>
    <message>
        <source>Confab 系统搜索</source>
        <translation>Confab systematic search</translation>
    </message>
    <message>
        <source>遗传算法 (obabel --conformer)</source>
        <translation>Genetic algorithm (obabel --conformer)</translation>
    </message>
    <message>
        <source>不计算</source>
        <translation>None</translation>
    </message>
    <message>
        <source>对能量最低的 K 个不重复构象做 ohess，按自由能 G 再排序</source>
        <translation>ohess for the K lowest distinct conformers, re-ranked by free energy G</translation>
    </message>
    <message>
        <source>生成 (Open Babel)</source>
        <translation>Generation (Open Babel)</translation>
    </message>
    <message>
        <source>方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>RMSD 截断</source>
        <translation>RMSD cut-off</translation>
    </message>
    <message>
        <source>能量截断</source>
        <translation>Energy cut-off</translation>
    </message>
    <message>
        <source>最多构象数</source>
        <translation>Max. conformers</translation>
    </message>
    <message>
        <source>遗传算法构象数</source>
        <translation>GA conformers</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Ranking</translation>
    </message>
    <message>
        <source>能量窗口</source>
        <translation>Energy window</translation>
    </message>
    <message>
        <source>RMSD 阈值</source>
        <translation>RMSD threshold</translation>
    </message>
    <message>
        <source>能量阈值</source>
        <translation>Energy threshold</translation>
    </message>
    <message>
        <source>转动常数阈值</source>
        <translation>Rot. constant threshold</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>计算频率的最低构象数</source>
        <translation>Lowest conformers for frequencies</translation>
    </message>
    <message>
        <source>方法、溶剂、电荷和自旋多重度取自主窗口的设置。</source>
        <translation>Method, solvent, charge and spin multiplicity are taken from the main window.</translation>
    </message>
    <message>
        <source>构象搜索的结果会列在这里：选择一个分子，然后点击“构象搜索…”。</source>
        <translation>The results of a conformer search are listed here: choose one molecule, then press &quot;Conformer search…&quot;.</translation>
    </message>
    <message>
        <source>与最低构象叠合显示</source>
        <translation>Overlay on lowest</translation>
    </message>
    <message>
        <source>导出构象系综…</source>
        <translation>Export ensemble…</translation>
    </message>
    <message>
        <source>排序后的构象</source>
        <translation>Ranked conformers</translation>
    </message>
    <message>
        <source>所选构象</source>
        <translation>Selected conformer</translation>
    </message>
    <message>
        <source>导出构象系综</source>
        <translation>Export conformer ensemble</translation>
    </message>
    <message>
        <source>导出构象系综失败：</source>
        <translation>Exporting the conformer ensemble failed: </translation>
    </message>
    <message>
        <source>这些构象的结构无法读取，未导出：
</source>
        <translation>These conformers&apos; structures cannot be read and were not exported:
</translation>
    </message>
    <message>
        <source>生成 %1 个 → 优化 %2 个 → 能量窗口内不重复 %3 个</source>
        <translation>%1 generated → %2 optimised → %3 distinct within the energy window</translation>
    </message>
    <message>
        <source>
玻尔兹曼加权平均能量：%1 Eh</source>
        <translation>
Boltzmann-weighted mean energy: %1 Eh</translation>
    </message>
    <message>
        <source>；平均自由能 G：%1 Eh</source>
        <translation>; mean free energy G: %1 Eh</translation>
    </message>
    <message>
        <source>排名</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>玻尔兹曼权重 (%)</source>
        <translation>Boltzmann weight (%)</translation>
    </message>
    <message>
        <source>与最低构象的 RMSD (Å)</source>
        <translation>RMSD to lowest (Å)</translation>
    </message>
    <message>
        <source>G 的玻尔兹曼权重 (%)</source>
        <translation>Boltzmann weight of G (%)</translation>
    </message>
    <message>
        <source>收敛曲线</source>
        <translation>Convergence</translation>
    </message>
    <message>
        <source>优化步数</source>
        <translation>Optimisation step</translation>
    </message>
    <message>
        <source>相对能量 (kcal/mol)</source>
        <translation>Relative energy (kcal/mol)</translation>
    </message>
    <message>
        <source>梯度范数 (Eh/bohr)</source>
        <translation>Gradient norm (Eh/bohr)</translation>
    </message>
    <message>
        <source>能量</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>梯度范数</source>
        <translation>Gradient norm</translation>
    </message>
    <message>
        <source>收敛阈值</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>模拟时间 (ps)</source>
        <translation>Simulation time (ps)</translation>
    </message>
    <message>
        <source>温度 (K)</source>
        <translation>Temperature (K)</translation>
    </message>
    <message>
        <source>相对能量 (kcal/mol)&lt;br&gt;各曲线以首值为零</source>
        <translation>Relative energy (kcal/mol)&lt;br&gt;each curve starts at zero</translation>
    </message>
    <message>
        <source>总能量</source>
        <translation>Total energy</translation>
    </message>
    <message>
        <source>势能</source>
        <translation>Potential energy</translation>
    </message>
    <message>
        <source>绘制分子</source>
        <translation>Draw molecule</translation>
    </message>
    <message>
        <source>ERROR: 绘图服务无法启动：</source>
        <translation>ERROR: the drawing server cannot start: </translation>
    </message>
    <message>
        <source>绘图服务无法启动：
</source>
        <translation>The drawing server cannot start:
</translation>
    </message>
    <message>
        <source>绘制的分子 %1 等这次计算结束后再选中。
</source>
        <translation>The drawn molecule %1 will be selected when this calculation ends.
</translation>
    </message>
    <message>
        <source>ERROR: 监控文件失败: </source>
        <translation>ERROR: watching the files failed: </translation>
    </message>
    <message>
        <source>计算级别</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>溶剂</source>
        <translation>Solvent</translation>
    </message>
    <message>
        <source>原子组成</source>
        <translation>Composition</translation>
    </message>
    <message>
        <source>电荷</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>自旋多重度</source>
        <translation>Spin multiplicity</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>至少要有两次带总能量的运行才能比较。</source>
        <translation>At least two runs with a total energy are needed for a comparison.</translation>
    </message>
    <message>
        <source>注意：这些运行的%1不同，比较它们的能量没有意义。</source>
        <translation>Note: these runs differ in %1; comparing their energies is meaningless.</translation>
    </message>
    <message>
        <source>不是每次运行都有自由能 G（hess 或 ohess 才有），所以没有比较 ΔG。</source>
        <translation>Not every run has a free energy G (only hess and ohess do), so ΔG is not compared.</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>所有文件 (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>保存图片失败：</source>
        <translation>Saving the image failed: </translation>
    </message>
    <message>
        <source>仍在跟踪的集群作业（结果尚未取回）：
</source>
        <translation>Cluster jobs still followed (results not fetched yet):
</translation>
    </message>
    <message>
        <source>按“取回集群作业结果”可跟踪这些作业到结束，并把结果取回到输入文件的文件夹。
</source>
        <translation>Press &quot;Fetch cluster results&quot; to follow these jobs to their end and fetch the results into the input file&apos;s folder.
</translation>
    </message>
    <message>
        <source>按“不再跟踪…”可把一个作业从列表中去掉，集群上的文件不会被删除。
</source>
        <translation>Press &quot;Unfollow…&quot; to take a job off the list; its files on the cluster are not deleted.
</translation>
    </message>
    <message>
        <source>hess 或 ohess 计算结束后，这里显示振动频率、红外光谱和振动动画。</source>
        <translation>After a hess or ohess calculation, the vibrational frequencies, IR spectrum and animations are shown here.</translation>
    </message>
    <message>
        <source>单个原子没有振动：它只能整体平动，没有振动频率，也没有红外光谱。</source>
        <translation>A single atom does not vibrate: it can only translate, so it has no vibrational frequencies and no IR spectrum.</translation>
    </message>
    <message>
        <source>模式 %1：%2 cm⁻¹</source>
        <translation>Mode %1: %2 cm⁻¹</translation>
    </message>
    <message>
        <source>（虚频）</source>
        <translation> (imaginary)</translation>
    </message>
    <message>
        <source>，g98.out 中没有它的位移，无法演示</source>
        <translation>; g98.out has no displacements for it, so it cannot be animated</translation>
    </message>
    <message>
        <source>以虚频位移后的结构 xtbhess.xyz 作为新输入</source>
        <translation>Use xtbhess.xyz (displaced) as new input</translation>
    </message>
    <message>
        <source>振动模式</source>
        <translation>Vibrational modes</translation>
    </message>
    <message>
        <source>振动模式结构</source>
        <translation>Vibrational mode structure</translation>
    </message>
    <message>
        <source>选择一个模式，看它的振动</source>
        <translation>Choose a mode to see it vibrate</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 分 %2 秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 时 %2 分</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>本机</source>
        <translation>This computer</translation>
    </message>
    <message>
        <source>%1（作业 %2）</source>
        <translation>%1 (job %2)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>任务</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>耗时</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>打开结果</source>
        <translation>Open results</translation>
    </message>
    <message>
        <source>在“结果”中显示所选运行的结果</source>
        <translation>Show the selected run&apos;s results under &quot;Results&quot;</translation>
    </message>
    <message>
        <source>比较所选</source>
        <translation>Compare selected</translation>
    </message>
    <message>
        <source>比较所选运行的能量</source>
        <translation>Compare the energies of the selected runs</translation>
    </message>
    <message>
        <source>用这些设置新建计算</source>
        <translation>New run with these settings</translation>
    </message>
    <message>
        <source>把所选运行的输入和设置放回左边，准备新的计算</source>
        <translation>Put the selected run&apos;s input and settings back on the left, ready for a new calculation</translation>
    </message>
    <message>
        <source>删除记录</source>
        <translation>Delete records</translation>
    </message>
    <message>
        <source>从历史中删除所选记录，不删除文件</source>
        <translation>Delete the selected records from the history; files are kept</translation>
    </message>
    <message>
        <source>把列表按显示的样子保存为 CSV 文件</source>
        <translation>Save the list as shown to a CSV file</translation>
    </message>
    <message>
        <source>筛选：文件名、分子式、方法、任务或结果</source>
        <translation>Filter: file name, formula, method, task or result</translation>
    </message>
    <message>
        <source>筛选历史记录</source>
        <translation>Filter the history</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>历史记录出错：%1</source>
        <translation>History error: %1</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>无法读写文件</source>
        <translation>cannot read or write the file</translation>
    </message>
    <message>
        <source>文件只能读取，不能写入</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>另一个程序占用历史记录太久</source>
        <translation>another program held the history too long</translation>
    </message>
    <message>
        <source>文件已损坏</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>记录已不存在</source>
        <translation>the record no longer exists</translation>
    </message>
    <message>
        <source>已有同名的记录</source>
        <translation>a record of this name already exists</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <source>数据库出错</source>
        <translation>database error</translation>
    </message>
    <message>
        <source>集群配置和跟踪的作业保存在 %1。
</source>
        <translation>Cluster profiles and followed jobs are kept in %1.
</translation>
    </message>
    <message>
        <source>历史记录 %1 是更新版本的 Velquin 写的：这里只能查看，不会记下新的运行；</source>
        <translation>History %1 was written by a newer Velquin: it can only be viewed here and new runs are not recorded; </translation>
    </message>
    <message>
        <source>历史记录文件已损坏，已改名为 %1，并新建了历史记录 %2。
</source>
        <translation>The history file was damaged; it was renamed to %1 and a new history %2 was started.
</translation>
    </message>
    <message>
        <source>找不到存放历史记录的用户数据文件夹：这次的运行不会被记下；</source>
        <translation>The user data folder that holds the history cannot be found: this session&apos;s runs are not recorded; </translation>
    </message>
    <message>
        <source>无法打开历史记录 %1：%2。这次的运行不会被记下；</source>
        <translation>Cannot open history %1: %2. This session&apos;s runs are not recorded; </translation>
    </message>
    <message>
        <source>无法写入历史记录 %1：%2
</source>
        <translation>Cannot write history %1: %2
</translation>
    </message>
    <message>
        <source>计算完成</source>
        <translation>Calculation finished</translation>
    </message>
    <message>
        <source>计算完成（未收敛）</source>
        <translation>Finished (not converged)</translation>
    </message>
    <message>
        <source>计算失败</source>
        <translation>Calculation failed</translation>
    </message>
    <message>
        <source>计算已停止</source>
        <translation>Calculation stopped</translation>
    </message>
    <message>
        <source>已中断（程序意外结束）</source>
        <translation>Interrupted (Velquin ended unexpectedly)</translation>
    </message>
    <message>
        <source>已提交</source>
        <translation>Submitted</translation>
    </message>
    <message>
        <source>已取回结果</source>
        <translation>Results fetched</translation>
    </message>
    <message>
        <source>作业仍在集群上运行</source>
        <translation>Job still on the cluster</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>点击选择或拖放文件到这里</source>
        <translation>Click to choose, or drop a file here</translation>
    </message>
    <message>
        <source>obabel支持格式的都可以</source>
        <translation>Any format obabel reads</translation>
    </message>
    <message>
        <source>选择分子结构文件</source>
        <translation>Choose molecular structure files</translation>
    </message>
    <message>
        <source>所有支持的格式 (*.xyz *.mol *.mol2 *.pdb)</source>
        <translation>All supported formats (*.xyz *.mol *.mol2 *.pdb)</translation>
    </message>
    <message>
        <source>XYZ文件 (*.xyz)</source>
        <translation>XYZ files (*.xyz)</translation>
    </message>
    <message>
        <source>MOL文件 (*.mol)</source>
        <translation>MOL files (*.mol)</translation>
    </message>
    <message>
        <source>MOL2文件 (*.mol2)</source>
        <translation>MOL2 files (*.mol2)</translation>
    </message>
    <message>
        <source>PDB文件 (*.pdb)</source>
        <translation>PDB files (*.pdb)</translation>
    </message>
    <message>
        <source>，没有选中它。</source>
        <translation>, so it was not selected.</translation>
    </message>
    <message>
        <source>警告: </source>
        <translation>Warning: </translation>
    </message>
    <message>
        <source>已选择文件: </source>
        <translation>Selected file: </translation>
    </message>
    <message>
        <source>，没有选中它。
</source>
        <translation>, so it was not selected.
</translation>
    </message>
    <message>
        <source>已选择 %1 个文件（批量计算）: </source>
        <translation>%1 files selected (batch): </translation>
    </message>
    <message>
        <source>已导入绘制的分子: </source>
        <translation>Drawn molecule imported: </translation>
    </message>
    <message>
        <source>
提示：保存路径为Velquin.exe所在目录下molecules文件夹
</source>
        <translation>
Note: drawn molecules are saved in the molecules folder next to Velquin.exe
</translation>
    </message>
    <message>
        <source>提示：xtb输出文件名称是固定的，连续使用绘板导出结构计算请及时保存结果！
</source>
        <translation>Note: xtb&apos;s output file names are fixed; when computing several drawn structures in a row, save each result in time!
</translation>
    </message>
    <message>
        <source>提示：这个分子实际保存在 %1
</source>
        <translation>Note: this molecule is actually saved in %1
</translation>
    </message>
    <message>
        <source>不再跟踪</source>
        <translation>Unfollow</translation>
    </message>
    <message>
        <source>不再跟踪哪个集群作业？</source>
        <translation>Which cluster job should no longer be followed?</translation>
    </message>
    <message>
        <source>不再跟踪%1？
集群上的作业和文件夹 %2 不会被删除，作业若仍在运行会照常运行到结束；只是 Velquin 不再取回它的结果。</source>
        <translation>Stop following %1?
The job and its folder %2 on the cluster are not deleted, and a job still running runs to its end; Velquin just no longer fetches its results.</translation>
    </message>
    <message>
        <source>已不再跟踪%1；集群上的文件夹 %2 未作改动。
</source>
        <translation>No longer following %1; folder %2 on the cluster is untouched.
</translation>
    </message>
    <message>
        <source>MD 输入参数</source>
        <translation>MD input</translation>
    </message>
    <message>
        <source>已加载md.inp
您可以在下方编辑MD参数。
</source>
        <translation>md.inp loaded
You can edit the MD parameters below.
</translation>
    </message>
    <message>
        <source>非MD任务已选择。
</source>
        <translation>A task other than MD is selected.
</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>波数 (cm⁻¹)</source>
        <translation>Wavenumber (cm⁻¹)</translation>
    </message>
    <message>
        <source>红外强度 (km/mol)</source>
        <translation>IR intensity (km/mol)</translation>
    </message>
    <message>
        <source>反馈：</source>
        <translation>Feedback: </translation>
    </message>
    <message>
        <source>如果您使用该程序进行计算并用于发表，那您真的牛批，2024年还能用xTB发文章的，务必把doi发我给我长长见识
</source>
        <translation>If you publish results computed with this program, hats off: still getting xTB papers out in 2024 deserves a look, so do send me the DOI
</translation>
    </message>
    <message>
        <source>
--- MD 输入参数 (md.inp) ---
</source>
        <translation>
--- MD input (md.inp) ---
</translation>
    </message>
    <message>
        <source>保存日志</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>不写点什么再保存吗？</source>
        <translation>Save without writing anything first?</translation>
    </message>
    <message>
        <source>保存日志失败：
</source>
        <translation>Saving the log failed:
</translation>
    </message>
    <message>
        <source>ERROR: 保存日志失败：</source>
        <translation>ERROR: saving the log failed: </translation>
    </message>
    <message>
        <source>日志已保存到 %1</source>
        <translation>Log saved to %1</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>历史记录：%1 %2（%3，%4）</source>
        <translation>History: %1 %2 (%3, %4)</translation>
    </message>
    <message>
        <source>
运行文件夹 %1 已不存在：只显示历史里记下的结果。</source>
        <translation>
Run folder %1 no longer exists: only the results kept in the history are shown.</translation>
    </message>
    <message>
        <source>
这些文件在这次运行之后改变或被删除了，不再是它的结果，没有显示：</source>
        <translation>
These files changed or were deleted after this run, so they are no longer its results and are not shown: </translation>
    </message>
    <message>
        <source>输入文件 %1 已不存在，历史里也没有它的结构。
</source>
        <translation>Input file %1 no longer exists, and the history has no copy of its structure.
</translation>
    </message>
    <message>
        <source>无法写入 %1：%2
</source>
        <translation>Cannot write %1: %2
</translation>
    </message>
    <message>
        <source>输入文件 %1 已不存在或已改变，已把这次运行的输入结构写到 %2。
</source>
        <translation>Input file %1 no longer exists or has changed; this run&apos;s input structure was written to %2.
</translation>
    </message>
    <message>
        <source>进行到第 %1 步</source>
        <translation>Reached step %1</translation>
    </message>
    <message>
        <source>复制为纯文本</source>
        <translation>Copy as plain text</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>警告和错误</source>
        <translation>Warnings and errors</translation>
    </message>
    <message>
        <source>把结果摘要作为纯文本复制到剪贴板</source>
        <translation>Copy the result summary to the clipboard as plain text</translation>
    </message>
    <message>
        <source>结论：</source>
        <translation>Verdict: </translation>
    </message>
    <message>
        <source>起始结构能量</source>
        <translation>Energy of the start structure</translation>
    </message>
    <message>
        <source>HOMO-LUMO 能隙</source>
        <translation>HOMO-LUMO gap</translation>
    </message>
    <message>
        <source>几何优化</source>
        <translation>Geometry optimisation</translation>
    </message>
    <message>
        <source>零点能</source>
        <translation>Zero-point energy</translation>
    </message>
    <message>
        <source>总焓</source>
        <translation>Total enthalpy</translation>
    </message>
    <message>
        <source>总自由能</source>
        <translation>Total free energy</translation>
    </message>
    <message>
        <source>%1 个</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>（最低 %1 cm⁻¹）</source>
        <translation> (lowest %1 cm⁻¹)</translation>
    </message>
    <message>
        <source>MD 时长</source>
        <translation>MD length</translation>
    </message>
    <message>
        <source>MD 设定温度</source>
        <translation>MD set temperature</translation>
    </message>
    <message>
        <source>MD 平均温度</source>
        <translation>MD mean temperature</translation>
    </message>
    <message>
        <source>结果 · </source>
        <translation>Results · </translation>
    </message>
    <message>
        <source>MD 轨迹（xtb.trj）</source>
        <translation>MD trajectory (xtb.trj)</translation>
    </message>
    <message>
        <source>计算结束后，这里显示结果概要：结论、能量、能隙、热化学、虚频和用时；优化和分子动力学的能量曲线在计算进行中就画在这里。</source>
        <translation>When a calculation ends, its summary shows here: verdict, energies, gap, thermochemistry, imaginary frequencies and time; the energy curves of optimisations and MD are drawn here while they run.</translation>
    </message>
    <message>
        <source>单个原子（xtbopt.xyz）：没有可优化的几何，也就没有优化路径</source>
        <translation>Single atom (xtbopt.xyz): nothing to optimise, so there is no optimisation path</translation>
    </message>
    <message>
        <source>优化未收敛：最后一步的结构（xtbopt.xyz）</source>
        <translation>Optimisation not converged: last step&apos;s structure (xtbopt.xyz)</translation>
    </message>
    <message>
        <source>优化后的结构（xtbopt.xyz）</source>
        <translation>Optimised structure (xtbopt.xyz)</translation>
    </message>
    <message>
        <source>xtb.trj：有 %1 帧，但按 xtb 所说每 %2 步写一帧、共 %3 步，应有 %4 帧，图中帧的时间可能不对</source>
        <translation>xtb.trj: %1 frames, but xtb writes one frame every %2 steps over %3 steps, so there should be %4; the frames&apos; times in the chart may be wrong</translation>
    </message>
    <message>
        <source>概要</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>结构</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequencies</translation>
    </message>
    <message>
        <source>输入结构：</source>
        <translation>Input structure: </translation>
    </message>
    <message>
        <source>无法显示 %1：%2</source>
        <translation>Cannot show %1: %2</translation>
    </message>
    <message>
        <source>正在转换 %1 以显示…</source>
        <translation>Converting %1 for display…</translation>
    </message>
    <message>
        <source>优化路径（xtbopt.log）</source>
        <translation>Optimisation path (xtbopt.log)</translation>
    </message>
    <message>
        <source>读取结果文件时出错：
</source>
        <translation>Errors while reading the result files:
</translation>
    </message>
    <message>
        <source>运行计算</source>
        <translation>Run calculation</translation>
    </message>
    <message>
        <source>构象搜索…</source>
        <translation>Conformers…</translation>
    </message>
    <message>
        <source>等待任务...</source>
        <translation>Waiting for a task...</translation>
    </message>
    <message>
        <source>取回集群作业结果</source>
        <translation>Fetch cluster results</translation>
    </message>
    <message>
        <source>不再跟踪…</source>
        <translation>Unfollow…</translation>
    </message>
    <message>
        <source>停止计算</source>
        <translation>Stop calculation</translation>
    </message>
    <message>
        <source>运行位置:</source>
        <translation>Run on:</translation>
    </message>
    <message>
        <source>新建集群配置…</source>
        <translation>New cluster profile…</translation>
    </message>
    <message>
        <source>编辑集群配置…</source>
        <translation>Edit cluster profile…</translation>
    </message>
    <message>
        <source>删除集群配置</source>
        <translation>Delete cluster profile</translation>
    </message>
    <message>
        <source>计算进行中...</source>
        <translation>Calculation running...</translation>
    </message>
    <message>
        <source>计算失败：
</source>
        <translation>Calculation failed:
</translation>
    </message>
    <message>
        <source>%1 小时 %2 分</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>计算进度</source>
        <translation>Calculation progress</translation>
    </message>
    <message>
        <source>MD 进度</source>
        <translation>MD progress</translation>
    </message>
    <message>
        <source>几何优化第 %1 步</source>
        <translation>Optimisation step %1</translation>
    </message>
    <message>
        <source>（最多 %1 步）</source>
        <translation> (at most %1)</translation>
    </message>
    <message>
        <source> · 梯度范数 %1</source>
        <translation> · gradient norm %1</translation>
    </message>
    <message>
        <source>，收敛阈值 %1</source>
        <translation>, threshold %1</translation>
    </message>
    <message>
        <source>MD 已模拟 %1 / %2 ps</source>
        <translation>MD at %1 / %2 ps</translation>
    </message>
    <message>
        <source> · 剩余时间估算中</source>
        <translation> · estimating time left</translation>
    </message>
    <message>
        <source>计算 Hessian 中：xtb 估计需要 %1 分钟</source>
        <translation>Computing the Hessian: xtb estimates %1 min</translation>
    </message>
    <message>
        <source>取回结果：%1/%2 个文件，%3 / %4</source>
        <translation>Fetching results: %1/%2 files, %3 / %4</translation>
    </message>
    <message>
        <source>取回进度</source>
        <translation>Fetch progress</translation>
    </message>
    <message>
        <source>请先选择文件</source>
        <translation>Choose a file first</translation>
    </message>
    <message>
        <source>，计算未开始。
</source>
        <translation>; the calculation did not start.
</translation>
    </message>
    <message>
        <source>正在转换文件格式...
</source>
        <translation>Converting the file format...
</translation>
    </message>
    <message>
        <source>正在转换文件格式...</source>
        <translation>Converting to XYZ...</translation>
    </message>
    <message>
        <source>文件格式转换成功: </source>
        <translation>File format converted: </translation>
    </message>
    <message>
        <source>ERROR: 文件格式转换失败: </source>
        <translation>ERROR: file format conversion failed: </translation>
    </message>
    <message>
        <source>文件格式转换失败:
</source>
        <translation>File format conversion failed:
</translation>
    </message>
    <message>
        <source>转换失败</source>
        <translation>Conversion failed</translation>
    </message>
    <message>
        <source>ERROR：Quibbard知道他发明了这种gfn方法吗？
</source>
        <translation>ERROR: does Quibbard know he invented this gfn method?
</translation>
    </message>
    <message>
        <source>Quibbard知道他发明了这种gfn方法吗？</source>
        <translation>Does Quibbard know he invented this gfn method?</translation>
    </message>
    <message>
        <source>已生成MD参数文件: </source>
        <translation>MD input file written: </translation>
    </message>
    <message>
        <source>保存MD参数文件失败：</source>
        <translation>Saving the MD input file failed: </translation>
    </message>
    <message>
        <source>自旋多重度必须是整数，计算未开始。
</source>
        <translation>The spin multiplicity must be an integer; the calculation did not start.
</translation>
    </message>
    <message>
        <source>自定义参数无法拆分（引号没有配对，或以反斜杠结尾），计算未开始。
</source>
        <translation>The custom arguments cannot be split (unpaired quotes, or a trailing backslash); the calculation did not start.
</translation>
    </message>
    <message>
        <source>已删除旧的 gfnff_topo，xtb 会为这个分子重新生成拓扑。
</source>
        <translation>Deleted the old gfnff_topo; xtb makes a new topology for this molecule.
</translation>
    </message>
    <message>
        <source>运行命令: </source>
        <translation>Command: </translation>
    </message>
    <message>
        <source>提交到集群：</source>
        <translation>Submitted to the cluster: </translation>
    </message>
    <message>
        <source>
取回%1的结果
</source>
        <translation>
Fetching the results of %1
</translation>
    </message>
    <message>
        <source>
ERROR: 找不到优化后的结构文件 xtbopt.xyz
</source>
        <translation>
ERROR: the optimised structure file xtbopt.xyz is missing
</translation>
    </message>
    <message>
        <source>已刹车！
</source>
        <translation>Stopped!
</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>没有正在运行的计算。</source>
        <translation>No calculation is running.</translation>
    </message>
    <message>
        <source>尝试的命令: obabel </source>
        <translation>Command tried: obabel </translation>
    </message>
    <message>
        <source>计算未开始。
</source>
        <translation>The calculation did not start.
</translation>
    </message>
    <message>
        <source>电子数 %1（核电荷 %2 减去电荷 %3）</source>
        <translation>%1 electrons (nuclear charge %2 minus charge %3)</translation>
    </message>
    <message>
        <source>结构文件 %1 读不出来：%2。</source>
        <translation>Cannot read structure file %1: %2. </translation>
    </message>
    <message>
        <source>文件里有 %1 个分子，一次只能算一个啦。</source>
        <translation>The file holds %1 molecules; only one can be computed at a time. </translation>
    </message>
    <message>
        <source>，没有电子可算。</source>
        <translation>: no electrons to compute. </translation>
    </message>
    <message>
        <source>自旋多重度 %1 不可能，至少是 1。</source>
        <translation>Spin multiplicity %1 is impossible: it is at least 1. </translation>
    </message>
    <message>
        <source>少于自旋多重度 %1 要的 %2 个未成对电子。</source>
        <translation> are fewer than the %2 unpaired electrons spin multiplicity %1 needs. </translation>
    </message>
    <message>
        <source>与自旋多重度 %1 不符：奇数个电子要偶数的多重度，偶数个电子要奇数的多重度。</source>
        <translation> do not fit spin multiplicity %1: an odd number of electrons needs an even multiplicity, an even number an odd one. </translation>
    </message>
    <message>
        <source>计算未开始</source>
        <translation>Calculation not started</translation>
    </message>
    <message>
        <source>
结构已导出为: </source>
        <translation>
Structure exported as: </translation>
    </message>
    <message>
        <source>（未收敛）</source>
        <translation> (not converged)</translation>
    </message>
    <message>
        <source>OpenBabel输出: </source>
        <translation>OpenBabel output: </translation>
    </message>
    <message>
        <source>
ERROR: 格式转换失败
</source>
        <translation>
ERROR: format conversion failed
</translation>
    </message>
    <message>
        <source>OpenBabel错误: </source>
        <translation>OpenBabel error: </translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>
ERROR: 格式转换失败: </source>
        <translation>
ERROR: format conversion failed: </translation>
    </message>
    <message>
        <source>计算设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>计算级别:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>计算任务:</source>
        <translation>Task:</translation>
    </message>
    <message>
        <source>电荷:</source>
        <translation>Charge:</translation>
    </message>
    <message>
        <source>自旋多重度:</source>
        <translation>Multiplicity:</translation>
    </message>
    <message>
        <source>溶剂:</source>
        <translation>Solvent:</translation>
    </message>
    <message>
        <source>收敛标准(opt&amp;ohess):</source>
        <translation>Convergence:</translation>
    </message>
    <message>
        <source>输出Molden文件</source>
        <translation>Write Molden file</translation>
    </message>
    <message>
        <source>导出格式:</source>
        <translation>Export format:</translation>
    </message>
    <message>
        <source>自定义参数:</source>
        <translation>Extra options:</translation>
    </message>
    <message>
        <source>红外光谱</source>
        <translation>IR spectrum</translation>
    </message>
    <message>
        <source>洛伦兹</source>
        <translation>Lorentz</translation>
    </message>
    <message>
        <source>高斯</source>
        <translation>Gauss</translation>
    </message>
    <message>
        <source>保存图片…</source>
        <translation>Save image…</translation>
    </message>
    <message>
        <source>保存红外光谱图片</source>
        <translation>Save IR spectrum image</translation>
    </message>
    <message>
        <source>保存数据…</source>
        <translation>Save data…</translation>
    </message>
    <message>
        <source>保存红外光谱数据</source>
        <translation>Save IR spectrum data</translation>
    </message>
    <message>
        <source>线型</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>半峰宽</source>
        <translation>FWHM</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>保存数据失败：</source>
        <translation>Saving the data failed: </translation>
    </message>
    <message>
        <source>未找到 %1。要不要试一下set.bat？</source>
        <translation>%1 not found. How about trying set.bat?</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1。请确认可以写入这个文件夹。</source>
        <translation>Cannot create folder %1. Make sure the folder can be written.</translation>
    </message>
    <message>
        <source>分子结构</source>
        <translation>Molecular structure</translation>
    </message>
    <message>
        <source>还没有选择结构</source>
        <translation>No structure chosen yet</translation>
    </message>
    <message>
        <source>重置视图</source>
        <translation>Reset view</translation>
    </message>
    <message>
        <source>重置%1视图</source>
        <translation>Reset %1 view</translation>
    </message>
    <message>
        <source>保存%1图片</source>
        <translation>Save %1 image</translation>
    </message>
    <message>
        <source>没有可显示的结构</source>
        <translation>No structure to show</translation>
    </message>
    <message>
        <source>轨迹帧</source>
        <translation>Trajectory frame</translation>
    </message>
    <message>
        <source> 帧/秒</source>
        <translation> fps</translation>
    </message>
    <message>
        <source>播放速度</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source> 帧</source>
        <translation> frames</translation>
    </message>
    <message>
        <source>播放步长</source>
        <translation>Playback step</translation>
    </message>
    <message>
        <source>播放时每隔几帧放一帧；“自动”让全程在一分钟内放完</source>
        <translation>Frames skipped in playback; &quot;Auto&quot; plays the whole trajectory within a minute</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>步长</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>没有帧</source>
        <translation>No frames</translation>
    </message>
    <message>
        <source>第 %1 帧，共 %2 帧</source>
        <translation>Frame %1 of %2</translation>
    </message>
    <message>
        <source>&#x3000;能量 %1 Eh</source>
        <translation>  energy %1 Eh</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>全程不到 1 秒</source>
        <translation>Whole run under 1 s</translation>
    </message>
    <message>
        <source>全程约 %1</source>
        <translation>Whole run about %1</translation>
    </message>
    <message>
        <source>xtb 忽略了一项输入：</source>
        <translation>xtb ignored an input: </translation>
    </message>
    <message>
        <source>结构没有优化好就计算了频率（RMS 梯度 %1）：频率和热力学数据不可靠，请先优化结构或改用 ohess。</source>
        <translation>Frequencies were computed on a structure that is not optimised (RMS gradient %1): frequencies and thermochemistry are unreliable; optimise first or use ohess.</translation>
    </message>
    <message>
        <source>xtb 运行中报错，结果可能不可信：</source>
        <translation>xtb reported an error during the run; the results may not be trustworthy: </translation>
    </message>
    <message>
        <source>分子动力学失稳，xtb 提前结束了模拟：轨迹和平均值不可信，可减小步长或打开 SHAKE。</source>
        <translation>The MD became unstable and xtb ended the simulation early: the trajectory and averages are unreliable; try a smaller time step or turn on SHAKE.</translation>
    </message>
    <message>
        <source>MD 的平均温度 %1 K 偏离设定的 %2 K 超过 2%：体系没有达到设定温度。</source>
        <translation>The MD&apos;s mean temperature of %1 K deviates from the set %2 K by more than 2%: the system did not reach the set temperature.</translation>
    </message>
    <message>
        <source>MD 的平均温度偏离设定温度超过 2%：体系没有达到设定温度。</source>
        <translation>The MD&apos;s mean temperature deviates from the set temperature by more than 2%: the system did not reach the set temperature.</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGSEGV（段错误）终止：这通常是栈空间不够，分子越大越容易出现。</source>
        <translation>xtb was terminated by signal SIGSEGV (segmentation fault): usually the stack is too small, more likely the larger the molecule.</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGABRT（异常中止）终止。</source>
        <translation>xtb was terminated by signal SIGABRT (abort).</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGFPE（算术错误）终止。</source>
        <translation>xtb was terminated by signal SIGFPE (arithmetic error).</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGILL（非法指令）终止：这台电脑的处理器可能不支持这个 xtb 的指令集。</source>
        <translation>xtb was terminated by signal SIGILL (illegal instruction): this computer&apos;s processor may not support this xtb build&apos;s instruction set.</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGTERM 终止：有别的程序要求它结束。</source>
        <translation>xtb was terminated by signal SIGTERM: another program asked it to end.</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGINT（中断）终止。</source>
        <translation>xtb was terminated by signal SIGINT (interrupt).</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGKILL 强制终止：常见原因是内存不够，被系统结束。</source>
        <translation>xtb was killed by signal SIGKILL: commonly the system ended it for lack of memory.</translation>
    </message>
    <message>
        <source>xtb 被信号 SIGBUS（总线错误）终止。</source>
        <translation>xtb was terminated by signal SIGBUS (bus error).</translation>
    </message>
    <message>
        <source>xtb 被信号 %1 终止。</source>
        <translation>xtb was terminated by signal %1.</translation>
    </message>
    <message>
        <source>几何优化未收敛：xtbopt.xyz 是最后一步的结构，不是优化好的结构。</source>
        <translation>Geometry optimisation did not converge: xtbopt.xyz is the last step, not an optimised structure.</translation>
    </message>
    <message>
        <source>
计算完成！
</source>
        <translation>
Calculation finished!
</translation>
    </message>
    <message>
        <source>计算完成（有虚频）</source>
        <translation>Finished (imaginary frequencies)</translation>
    </message>
    <message>
        <source>计算完成（有警告）</source>
        <translation>Finished (with warnings)</translation>
    </message>
    <message>
        <source>Slurm：作业结束时的状态为 </source>
        <translation>Slurm: the job ended in state </translation>
    </message>
    <message>
        <source>Slurm：作业%1（%2）</source>
        <translation>Slurm: %1 (%2)</translation>
    </message>
    <message>
        <source>xtb 没有启动：作业的 shell 找不到 xtb 命令（退出码 127）；请在集群配置的“运行 xtb 之前的命令”里让 xtb 可用，例如 module load xtb</source>
        <translation>xtb did not start: the job&apos;s shell cannot find the xtb command (exit code 127); make xtb available under &quot;Commands before xtb&quot; in the cluster profile, e.g. module load xtb</translation>
    </message>
    <message>
        <source>xtb 异常退出，退出码 %1</source>
        <translation>xtb exited abnormally with exit code %1</translation>
    </message>
    <message>
        <source>原因：</source>
        <translation>Reason: </translation>
    </message>
    <message>
        <source>作业仍在集群上运行，已保留在跟踪列表中</source>
        <translation>The job is still running on the cluster and stays in the followed list</translation>
    </message>
    <message>
        <source> · 约剩 %1</source>
        <translation> · about %1 left</translation>
    </message>
    <message>
        <source>无法在 %1:%2 上监听（端口可能已被占用）</source>
        <translation>Cannot listen on %1:%2 (the port may be in use)</translation>
    </message>
    <message>
        <source>请求必须以 application/json 发送</source>
        <translation>The request must be sent as application/json</translation>
    </message>
    <message>
        <source>无法读取请求体</source>
        <translation>Cannot read the request body</translation>
    </message>
    <message>
        <source>无法创建文件夹 </source>
        <translation>Cannot create folder </translation>
    </message>
    <message>
        <source>模板文件夹不存在: </source>
        <translation>The template folder does not exist: </translation>
    </message>
    <message>
        <source>无法读取模板文件夹: </source>
        <translation>Cannot read the template folder: </translation>
    </message>
    <message>
        <source>无法读取模板 %1: %2</source>
        <translation>Cannot read template %1: %2</translation>
    </message>
    <message>
        <source>模板 %1 不是有效的 UTF-8 文本</source>
        <translation>Template %1 is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>Velquin 的绘图服务：在 http://localhost:5000/ 提供绘图页面，导出的分子存为 XYZ 文件</source>
        <translation>Velquin&apos;s drawing server: serves the drawing page at http://localhost:5000/ and saves exported molecules as XYZ files</translation>
    </message>
    <message>
        <source>无法读取文件时间: </source>
        <translation>Cannot read the file time: </translation>
    </message>
    <message>
        <source>请求体不是有效的 JSON</source>
        <translation>The request body is not valid JSON</translation>
    </message>
    <message>
        <source>请求体必须是 JSON 对象</source>
        <translation>The request body must be a JSON object</translation>
    </message>
    <message>
        <source>请求中缺少文本成员 &quot;smiles&quot;</source>
        <translation>The request lacks the text member &quot;smiles&quot;</translation>
    </message>
    <message>
        <source>SMILES 中不能有换行：一次只能导出一个分子</source>
        <translation>SMILES must not contain line breaks: one molecule is exported at a time</translation>
    </message>
    <message>
        <source>SMILES 含有本机编码无法表示的字符</source>
        <translation>The SMILES contains characters this computer&apos;s encoding cannot represent</translation>
    </message>
    <message>
        <source>无法创建 SMILES 文件 %1: %2</source>
        <translation>Cannot create SMILES file %1: %2</translation>
    </message>
    <message>
        <source>无法在 %1 中找到未使用的文件名</source>
        <translation>No unused file name found in %1</translation>
    </message>
    <message>
        <source>…（另有 %1 字节未显示）</source>
        <translation>… (%1 more bytes not shown)</translation>
    </message>
    <message>
        <source>无法启动 obabel: </source>
        <translation>Cannot start obabel: </translation>
    </message>
    <message>
        <source>obabel 未在 %1 秒内完成，已被终止%2</source>
        <translation>obabel did not finish within %1 s and was terminated%2</translation>
    </message>
    <message>
        <source>命令 %1 异常结束%2</source>
        <translation>Command %1 ended abnormally%2</translation>
    </message>
    <message>
        <source>命令 %1 退出状态为 %2%3</source>
        <translation>Command %1 exited with status %2%3</translation>
    </message>
    <message>
        <source>obabel 未能生成三维结构</source>
        <translation>obabel could not generate a 3D structure</translation>
    </message>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>obabel 写出的 XYZ 文件有误（磁盘已满时也会如此）: </source>
        <translation>The XYZ file obabel wrote is faulty (as also happens when the disk is full): </translation>
    </message>
    <message>
        <source>无法把 %1 改名为 %2</source>
        <translation>Cannot rename %1 to %2</translation>
    </message>
    <message>
        <source>无法删除 SMILES 文件 </source>
        <translation>Cannot delete SMILES file </translation>
    </message>
    <message>
        <source>无法写入 SMILES 文件 %1: %2</source>
        <translation>Cannot write SMILES file %1: %2</translation>
    </message>
    <message>
        <source>请求体超过 1 MiB，已拒绝</source>
        <translation>The request body exceeds 1 MiB and was refused</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>第 1 行不是原子数</source>
        <translation>Line 1 is not the number of atoms</translation>
    </message>
    <message>
        <source>声明了 %1 个原子，却只有 %2 行坐标</source>
        <translation>%1 atoms declared, but only %2 coordinate lines</translation>
    </message>
    <message>
        <source>第 %1 行在中途断开</source>
        <translation>Line %1 is cut off</translation>
    </message>
    <message>
        <source>第 %1 行不是原子坐标</source>
        <translation>Line %1 is not an atom with coordinates</translation>
    </message>
    <message>
        <source>第 %1 行起还有内容，一次只能导出一个分子</source>
        <translation>More follows from line %1: one molecule is exported at a time</translation>
    </message>
    <message>
        <source>第%1行读不出键级：“%2”</source>
        <translation>Cannot read a bond order on line %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>第%1行读不出电荷：“%2”</source>
        <translation>Cannot read a charge on line %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>文件里没有电荷</source>
        <translation>The file holds no charges</translation>
    </message>
    <message>
        <source>文件里没有 %1 一节</source>
        <translation>The file has no %1 section</translation>
    </message>
    <message>
        <source>第%1行的基函数属于不存在的原子 %2</source>
        <translation>The basis function on line %1 belongs to atom %2, which does not exist</translation>
    </message>
    <message>
        <source>第%1行：球谐 d 函数（[5D]）读不了，只读笛卡尔 d 函数</source>
        <translation>Line %1: spherical d functions ([5D]) cannot be read, only Cartesian d functions</translation>
    </message>
    <message>
        <source>文件的 [GTO] 一节没有基函数</source>
        <translation>The [GTO] section of the file has no basis functions</translation>
    </message>
    <message>
        <source>文件的 [MO] 一节没有轨道</source>
        <translation>The [MO] section of the file has no orbitals</translation>
    </message>
    <message>
        <source>第%1行起的轨道有 %2 个系数，基函数却有 %3 个</source>
        <translation>The orbital from line %1 has %2 coefficients, but there are %3 basis functions</translation>
    </message>
    <message>
        <source>打不开 %1：%2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>部分电荷 (e)</source>
        <translation>Partial charge (e)</translation>
    </message>
    <message>
        <source>元素</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>部分电荷</source>
        <translation>Partial charge</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>键级</source>
        <translation>Bond orders</translation>
    </message>
    <message>
        <source>原子着色</source>
        <translation>Atom colours</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Labels</translation>
    </message>
    <message numerus="yes">
        <source>Open Babel 生成了 %n 个构象。
</source>
        <translation>
            <numerusform>Open Babel generated %n conformer.
</numerusform>
            <numerusform>Open Babel generated %n conformers.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 次运行没有总能量（失败或停止），没有列入。</source>
        <translation>
            <numerusform>%n more run has no total energy (failed or stopped) and is not listed.</numerusform>
            <numerusform>%n more runs have no total energy (failed or stopped) and are not listed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>从历史中删除所选的 %n 条记录？
磁盘上的文件不会被删除。</source>
        <translation>
            <numerusform>Delete the selected record from the history?
The files on disk are not deleted.</numerusform>
            <numerusform>Delete the %n selected records from the history?
The files on disk are not deleted.</numerusform>
        </translation>
    </message>
    <message>
        <source>虚频</source>
        <comment>the mark of an imaginary mode</comment>
        <translation>imaginary</translation>
    </message>
    <message numerus="yes">
        <source>已收敛，%n 步</source>
        <translation>
            <numerusform>Converged, %n step</numerusform>
            <numerusform>Converged, %n steps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>未收敛，%n 步</source>
        <translation>
            <numerusform>Not converged, %n step</numerusform>
            <numerusform>Not converged, %n steps</numerusform>
        </translation>
    </message>
    <message>
        <source>红外强度 (km/mol)</source>
        <comment>axis</comment>
        <translation>Int. (km/mol)</translation>
    </message>
    <message numerus="yes">
        <source>有 %n 个虚频（最低 %1 cm⁻¹）：结构不是极小点。</source>
        <translation>
            <numerusform>%n imaginary frequency (%1 cm⁻¹): the structure is not a minimum.</numerusform>
            <numerusform>%n imaginary frequencies (lowest %1 cm⁻¹): the structure is not a minimum.</numerusform>
        </translation>
    </message>
    <message>
        <source>轨道能级图</source>
        <translation>Orbital energy levels</translation>
    </message>
    <message>
        <source>勾选“输出Molden文件”再计算，这里显示轨道能级图、轨道能量和所选轨道的形状（HOMO、LUMO 等）。</source>
        <translation>Check &quot;Write Molden file&quot; and compute: the orbital energy levels, the orbital energies and the shape of the chosen orbital (HOMO, LUMO, …) are shown here.</translation>
    </message>
    <message>
        <source>保存立方体文件…</source>
        <translation>Save cube file…</translation>
    </message>
    <message>
        <source>轨道</source>
        <translation>Orbitals</translation>
    </message>
    <message>
        <source>轨道结构</source>
        <translation>Orbital structure</translation>
    </message>
    <message>
        <source>等值面 (a.u.)</source>
        <translation>Isovalue</translation>
    </message>
    <message>
        <source>无法读取 molden.input：%1</source>
        <translation>Cannot read molden.input: %1</translation>
    </message>
    <message>
        <source>正在计算 %1 的格点… %2 %</source>
        <translation>Computing the grid of %1… %2 %</translation>
    </message>
    <message>
        <source>正在读取 molden.input…</source>
        <translation>Reading molden.input…</translation>
    </message>
    <message>
        <source>正在计算 %1 的格点…</source>
        <translation>Computing the grid of %1…</translation>
    </message>
    <message>
        <source>%1（%2 eV）：蓝色为正，橙色为负
等值面 ±%3 a.u.；格点间距 %4 Å，分子外留 %5 Å</source>
        <translation>%1 (%2 eV): blue positive, orange negative
isovalue ±%3 a.u.; grid spacing %4 Å, margin %5 Å around the molecule</translation>
    </message>
    <message>
        <source>自旋</source>
        <translation>Spin</translation>
    </message>
    <message>
        <source>能量 (eV)</source>
        <translation>Energy (eV)</translation>
    </message>
    <message>
        <source>占据数</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>结果</source>
        <comment>a run&apos;s outcome</comment>
        <translation>Result</translation>
    </message>
    <message>
        <source>写不了 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>保存立方体文件</source>
        <translation>Save cube file</translation>
    </message>
    <message>
        <source>Gaussian 立方体文件 (*.cube *.cub)</source>
        <translation>Gaussian cube files (*.cube *.cub)</translation>
    </message>
    <message>
        <source>保存立方体文件失败：
</source>
        <translation>Saving the cube file failed:
</translation>
    </message>
</context>
</TS>
